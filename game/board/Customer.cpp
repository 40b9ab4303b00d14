// The customer's life at the counter: construction, patience and its
// scaling, the tick (annoyance, second order, slide, reaction, the warning
// cycle, walking in, waiting and walking out) and the moods.

#include "game/board/Customer.h"

#include "game/board/Board.h"
#include "game/board/CustomerAnim.h"
#include "game/board/Particle.h"
#include "game/board/ParticleMgr.h"
#include "game/board/SoundMgr.h"
#include "game/items/Item.h"
#include "game/levels/LevelSettings.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/ImageAnim.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "OruLib/TextUtil.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Kova {

namespace {

constexpr int kMinLeaveThreshold = 800;
constexpr int kWarnMargin = 800;
constexpr int kComplainCycle = 250;
constexpr int kHopTicks = 100;
constexpr int kWalkOutEnd = 50;
constexpr int kMoodGrace = 30;
constexpr int kImpatientFrom = 100;

// A scaled threshold: truncated, kept within 1..INT_MAX.
int ScaleThreshold(int value, double factor)
{
    const double scaled = std::trunc(static_cast<double>(value) * factor);
    // Written as a negation so that a NaN also ends up as 1. The upper limit is tested before the
    // conversion, because converting a double too large for int is undefined.
    if (!(scaled >= 1.0))
        return 1;
    return scaled >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(scaled);
}

struct TypeGeometry
{
    int mDX, mDY; // body offset
    int mHX, mHY; // head point in the picture
};

// Indexed by customer type, so an entry's position is its type number, from 0 to 21. Any other
// type gets kUnknownGeometry.
constexpr TypeGeometry kGeometry[] = {
    {-5, 31, 76, 0},   {15, 3, 43, 0},   {5, 3, 55, 0},    {20, 4, 42, 0},   {0, -7, 62, 5},   {25, -2, 38, 5},
    {10, 3, 48, 10},   {20, 3, 45, 5},   {-20, -17, 82, 25}, {15, 3, 35, 0}, {-25, 33, 104, 5}, {25, 3, 32, 5},
    {-15, -2, 80, 10}, {-25, -17, 93, 5}, {0, -7, 64, 5},  {0, 3, 45, 0},    {-12, -7, 45, 5}, {20, -2, 50, 0},
    {-30, -27, 60, 20}, {0, -7, 53, 0},  {0, 8, 30, 5},    {-30, -27, 60, 20},
};
constexpr TypeGeometry kUnknownGeometry = {0, 3, -100, 0};

const TypeGeometry& GeometryOf(int type)
{
    return type >= 0 && type < static_cast<int>(std::size(kGeometry)) ? kGeometry[type] : kUnknownGeometry;
}

} // namespace

Customer::Customer()
{
    // The board recognises customers in its list of stations by this number before it casts them.
    mMachineType = 1;
    mName = "customer";
    // Two draws, always: the seeded order generation relies on them.
    (void)RandomNext();
    mType = static_cast<int>(RandomNext() % 3);
}

Customer::~Customer() = default;

// --- Station ---

bool Customer::HandleClick(int, int) { return false; }

bool Customer::HandleHover(int, int) { return false; }

RefHandle<Item> Customer::TakeItemAt(int, int, bool) { return RefHandle<Item>(); }

void Customer::RefreshLayout()
{
    RebuildAnimations();
    PlaceOrderItems();
    for (auto* order : {&mOrder, &mSecondOrder})
        for (OrderLine& line : *order)
            if (line.mItem)
                line.mItem->RefreshLayout();
}

void Customer::OnLevelStart(Board* board)
{
    Station::OnLevelStart(board);
    if (mType == CUSTOMER_ANNOYING)
        mWantsShirt = true;
}

// --- Patience ---

void Customer::SetPatience(int wait, int refill)
{
    // A wait below 5 would give thresholds of 0 and a division by zero when scaling.
    const int step = wait / 5;
    // Five equal steps: a wait of 4800 gives 960, 1920, 2880, 3840 and 4800. GetMood uses the
    // first four, and passing the fifth makes the customer leave.
    for (int i = 0; i < 5; ++i)
        mThresholds[static_cast<size_t>(i)] = std::max(1, step > INT_MAX / 5 ? INT_MAX : step * (i + 1));
    mPatienceRefill = refill;
}

void Customer::Init(Board* board)
{
    mBoard = board;
    mOnBoard = true;
    PlaceOrderItems();
    RebuildAnimations();
    const LevelSettings& settings = board->GetSettings();
    mNeverLeaves = mRelaxBubble = settings.mMode == LEVEL_MODE_RELAX;
    mChallenge = settings.mMode == LEVEL_MODE_CHALLENGE;
    // The floor is zero or negative: a minimum patience of 200 lets the counter fall to -200,
    // which is extra waiting time before the first threshold.
    mWaitFloor = settings.mMinPatience < 0 ? 0 : -settings.mMinPatience;
    if (mChallenge)
        mStartCounter = 0;
    if (board->IsTutorialActive()) {
        mCounting = false;
        mNeverLeaves = true;
    }
    // Scaling needs mBoard and mChallenge, so both are set before it.
    ScalePatience();
    mWaitCounter = mStartCounter;
    for (auto* order : {&mOrder, &mSecondOrder})
        for (OrderLine& line : *order)
            if (line.mItem) {
                line.mItem->InitEffects();
                line.mItem->mSteaming = false;
            }
}

// The board keeps departed customers until the level ends for their moods and types, so the
// animations and cached pictures are released here and the rest stays.
void Customer::LeaveBoard()
{
    mOnBoard = false;
    mIdleAnim.reset();
    mImpatientAnim.reset();
    mComplainAnim.reset();
    mReactAnim.reset();
    mMenuAnim.reset();
    mOverlayAnim.reset();
    mBubbleCacheImage.reset();
    mBubbleCacheKey = 0;
    for (auto* order : {&mOrder, &mSecondOrder})
        for (OrderLine& line : *order)
            if (line.mItem)
                line.mItem->ClearCachedImage();
}

// Multiplies the thresholds in place, so a second call would scale them again; ExtendPatience
// therefore sets fresh values first.
void Customer::ScalePatience()
{
    double f = mBoard ? mBoard->GetPatienceFactor() : 1.0;
    if (!std::isfinite(f))
        f = 1.0; // a broken factor must not reach the int conversion
    const int leave = std::max(1, mThresholds[4]);
    // Raises the factor when the customer would leave before about 800 ticks. For a last threshold
    // of 4800 a factor of 0.1 would give 480, so 800 / 4800 is used.
    if (f * leave < kMinLeaveThreshold)
        f = static_cast<double>(kMinLeaveThreshold) / leave;
    for (int& threshold : mThresholds)
        threshold = ScaleThreshold(threshold, f);
    // In Challenge the warning starts halfway between the third and fourth thresholds. Otherwise
    // it starts 800 ticks before the last one: at 4000 for 4800.
    if (mChallenge)
        mWarnThreshold = static_cast<int>((static_cast<int64_t>(mThresholds[2]) + mThresholds[3]) / 2);
    else
        mWarnThreshold = std::max(0, mThresholds[4] - kWarnMargin);
}

int Customer::GetWaitFloor() const
{
    if (!mChallenge || !mBoard)
        return mWaitFloor;
    // In Challenge the floor grows with the patience factor, down to -200 at the lowest: -100 with
    // a factor of 1.5 gives -150. The lower clamp is INT_MIN + 1 so that the negation cannot
    // overflow.
    const double r = std::trunc(-static_cast<double>(mWaitFloor) * mBoard->GetPatienceFactor());
    return -static_cast<int>(std::clamp(r, static_cast<double>(INT_MIN) + 1, 200.0));
}

void Customer::ReducePatienceCounter(int amount)
{
    mWaitCounter = static_cast<int>(
        std::max<int64_t>(static_cast<int64_t>(mWaitCounter) - amount, static_cast<int64_t>(GetWaitFloor())));
    // A customer who was giving up is called back once patience returns; one whose order is
    // complete goes on leaving.
    if (mLeaveTimer > 0 && !IsOrderComplete(0))
        CancelLeaving();
}

void Customer::CancelLeaving()
{
    mLeaveTimer = 0;
    // The ninja is back in place at once. Other types keep mWalk, and with mLeaveTimer at 0
    // UpdateWalkAndWait counts it down, so they walk back in.
    if (mType == CUSTOMER_NINJA)
        mWalk = 0;
}

void Customer::StartAllHappy(const FPoint&)
{
    mIceZoom = 50;
    if (IsOrderComplete(0))
        return;
    CancelLeaving();
    // The leave check in UpdateWalkAndWait runs during the all-happy time too, so a counter above
    // the last threshold would send the customer off again in the next tick.
    mWaitCounter = std::min(mWaitCounter, mThresholds[4]);
}

void Customer::ApplyHappyGas(bool delayed)
{
    const int floor = GetWaitFloor();
    // Going through ReducePatienceCounter also calls back a customer who is leaving. The particle
    // is shown even when the counter is already at the floor.
    if (floor < mWaitCounter)
        ReducePatienceCounter(mWaitCounter - floor);
    if (!mBoard)
        return;
    RefHandle<Particle> gas(new Particle(PARTICLE_SMILEY));
    gas->mX = static_cast<float>(mX);
    gas->mY = static_cast<float>(mY);
    gas->mLifetime = 70;
    gas->mFadeTicks = 40;
    gas->mAge = delayed ? -10 : 0;
    mBoard->GetParticleMgr().AddParticle(gas.Get());
}

int Customer::GetMood() const
{
    // Mood 5 lies below the first threshold, and each one reached costs a point: with steps of 960
    // a counter of 2000 has reached two of them and gives 3.
    for (int i = 0; i < 4; ++i)
        if (mWaitCounter < mThresholds[static_cast<size_t>(i)])
            return 5 - i;
    return 1;
}

void Customer::ApplyMoodGrace()
{
    int& c = mWaitCounter;
    if (c < mThresholds[0])
        return;
    int passed = mThresholds[0];
    for (int i = 1; i < 4; ++i)
        if (c >= mThresholds[static_cast<size_t>(i)])
            passed = mThresholds[static_cast<size_t>(i)];
    // A counter less than 30 ticks past a threshold is put back just before it. With a threshold
    // of 1920, 1940 becomes 1919 and the mood is 4, not 3, while 1950 stays.
    if (static_cast<int64_t>(c) < static_cast<int64_t>(passed) + kMoodGrace)
        c = passed - 1;
    if (c >= mThresholds[4])
        c = mThresholds[4] - 1;
}

void Customer::ExtendPatience()
{
    // The used share of patience is taken before the thresholds change and applied to the new
    // ones. Half used stays half used: a new last threshold of 4800 gives a counter of 2400.
    const float used = static_cast<float>(mWaitCounter) / static_cast<float>(std::max(1, mThresholds[4]));
    mHeartCount = 6;
    mThresholds = {960, 1920, 2880, 3840, 4800};
    ScalePatience();
    const double scaled = std::trunc(static_cast<double>(mThresholds[4]) * used);
    mWaitCounter = std::max(mStartCounter, static_cast<int>(std::clamp(scaled, double(INT_MIN), double(INT_MAX))));
}

// --- Annoyance ---

bool Customer::CanBeAnnoyed() const
{
    if (!mBoard || mBoard->mAnnoyingCount <= 0)
        return false;
    if (mType == CUSTOMER_SUMO || mType == CUSTOMER_ANNOYING || mType == CUSTOMER_ANNOYING_CALMED)
        return false;
    return !IsWalkingIn() && !const_cast<Customer*>(this)->IsOrderComplete(0);
}

bool Customer::IsImpatient(bool force) const
{
    if (mAnnoyed < kImpatientFrom)
        return false;
    return force || (!IsWalkingIn() && !const_cast<Customer*>(this)->IsOrderComplete(0));
}

void Customer::UpdateAnnoyance()
{
    if (CanBeAnnoyed()) {
        // During the all-happy time the annoyance is frozen, not cleared.
        if (AllHappyRuns())
            return;
        // Testing for equality plays the sound once, although the count goes on rising past 100.
        if (++mAnnoyed == kImpatientFrom)
            PlaySoundNow(SOUND_ANNOYING_MAD);
    } else if (mAnnoyed != 0) {
        mAnnoyed = 0;
        mReactTimer = 1;
    }
}

// --- The tick ---

void Customer::Update()
{
    Station::Update();
    ++mAge;
    // Annoyance comes before the warning and the waiting, as both ask IsImpatient. The order lines
    // come last because flying items are placed relative to the position that the slide has just
    // set.
    UpdateAnnoyance();
    UpdateSecondOrder();
    if (mIceZoom > 0)
        --mIceZoom;
    if (mExtendDelay > 0 && --mExtendDelay == 0)
        ExtendPatience();
    UpdateSlide();
    UpdateReaction();
    UpdateWarning();
    UpdateWalkAndWait();
    UpdateOrderLines();
}

void Customer::UpdateSecondOrder()
{
    if (mSecondOrderTimer <= 0)
        return;
    --mSecondOrderTimer;
    if (mSecondOrderTimer == 20 && mType == CUSTOMER_OLDCHAP)
        PlaySoundNow(SOUND_OLDCHAP_MENU2);
    if (mSecondOrderTimer == 0) {
        // The second order takes the place of the first when the timer runs out. Until then
        // UpdateWalkAndWait does not count waiting time.
        mOrder = mSecondOrder;
        mSecondOrder.clear();
        PlaySoundNow(SOUND_NEW_CUSTOMER);
        PlaceOrderItems();
    }
}

void Customer::UpdateSlide()
{
    if (mSlideTimer <= 0)
        return;
    --mSlideTimer;
    // The share e falls to exactly 0 in the last tick, so the slide ends on its target without a
    // rounding error.
    const float e = static_cast<float>(mSlideTimer) / kSlideTicks;
    SetBasePosition(static_cast<int>(mSlideToX * (1 - e) + mSlideFromX * e),
                    static_cast<int>(mSlideToY * (1 - e) + mSlideFromY * e));
}

void Customer::UpdateReaction()
{
    if (mReactTimer <= 0)
        return;
    if (mReactDelay > 0) {
        --mReactDelay;
        return;
    }
    // With a complete order the timer is not reset and keeps counting up.
    if (++mReactTimer >= 101 && !IsOrderComplete(0))
        mReactTimer = 0;
}

void Customer::UpdateWarning()
{
    int w = mWarnThreshold;
    // An impatient customer warns at three quarters of the threshold: 3000 where it would be 4000.
    if (IsImpatient(false))
        w = static_cast<int>(static_cast<int64_t>(w) * 3 / 4); // a saturated threshold must not overflow
    if (mWarnTimer == 0) {
        if (mWaitCounter >= w && !mNeverLeaves)
            mWarnTimer = 1;
        return;
    }
    if (AllHappyRuns()) {
        mWarnTimer = 1;
        mShakeX = mShakeY = 0;
    } else if (mWaitCounter < w) {
        mWarnTimer = 0;
    } else if (mWalk <= 0) {
        // Within each 250 ticks the sound comes at 1, and the customer hops for the first 100,
        // switching between 6 and -3 every eighth tick. The timer starts at 1 because 0 means no
        // warning.
        const int m = mWarnTimer % kComplainCycle;
        if (m == 1)
            PlaySoundNow(SOUND_CUSTOMER_ANGRY);
        if (m >= kHopTicks)
            mShakeX = mShakeY = 0;
        else if (m % 8 == 0)
            mShakeY = mShakeY <= 0 ? 6 : -3;
        ++mWarnTimer;
    }
}

void Customer::UpdateWalkAndWait()
{
    // mWalk serves both directions: while mLeaveTimer is 0 it counts down to 0 for walking in, and
    // otherwise it counts up for walking out.
    if (mLeaveTimer <= 0) {
        if (mWalk > 0) {
            --mWalk;
            if (mAge == 1 && mType == CUSTOMER_DOGBAG)
                PlaySoundAfter(SOUND_DOG_MAD, 50);
            if (mAge == 1 && mType == CUSTOMER_NINJA)
                PlaySoundNow(SOUND_NINJAENTER);
            // mArrived keeps a customer who was called back from being announced a second time.
            // The board recounts here because it leaves out customers who are still walking in.
            if (mWalk == 0 && !mArrived) {
                mArrived = true;
                if (mType != CUSTOMER_NINJA)
                    PlaySoundNow(SOUND_NEW_CUSTOMER);
                if (mBoard)
                    mBoard->UpdateAnnoyingSound();
            }
            return;
        }
        if (!AllHappyRuns() && !mRobotReserved && mSecondOrderTimer == 0 && mCounting)
            mWaitCounter += IsImpatient(false) ? 2 : 1;
        if (mWaitCounter > mThresholds[4]) {
            // Customers in Relax and in the tutorial are held at the last threshold, so they stay
            // at the lowest mood without going.
            if (mNeverLeaves) {
                mWaitCounter = mThresholds[4];
            } else {
                mLeaveTimer = 1; // gives up and walks off at once
                // Starting at 1 skips the mLeaveWait pause below, which other departures go
                // through before they walk.
                mWalk = 1;
            }
        }
        return;
    }
    if (mWalk <= 0) {
        if (++mLeaveTimer > mLeaveWait) {
            mWarnTimer = 0;
            mWalk = 1;
        }
    } else if (mWalk == 1) {
        if (mType == CUSTOMER_NINJA)
            PlaySoundNow(SOUND_NINJALEAVE);
        // Step 1 lasts one tick, so the leaving sound plays once. The walk then goes on to 50,
        // where the customer is marked as gone.
        mWalk = 2;
    } else if (++mWalk >= kWalkOutEnd) {
        mGone = true;
    }
}

void Customer::UpdateOrderLines()
{
    for (OrderLine& line : mOrder) {
        if (!line.IsFilled() && line.mItem)
            line.mItem->Update();
        if (line.mHideTimer > 0 && --line.mHideTimer == 0)
            line.mShown = false;
        for (auto it = line.mFlying.begin(); it != line.mFlying.end();) {
            if (--it->mTimer <= 0) {
                it = line.mFlying.erase(it);
                continue;
            }
            // The timer counts down, so r is the share of the way still to go: at 5 the item is
            // halfway. The start is in board coordinates and the target relative to the customer,
            // hence the subtraction of mX and mY.
            const float r = static_cast<float>(it->mTimer) / 10.0f;
            it->mItem->SetXY((1 - r) * it->mToX + r * (it->mFromX - static_cast<float>(mX)),
                             (1 - r) * it->mToY + r * (it->mFromY - static_cast<float>(mY)));
            ++it;
        }
    }
}

bool Customer::AllHappyRuns() const { return mBoard && mBoard->mAllHappyTimer > 0; }

bool Customer::TutorialRuns() const { return mBoard && mBoard->IsTutorialActive(); }

void Customer::PlaySoundAfter(int soundId, int delay)
{
    if (!mBoard)
        return;
    if (delay > 0)
        mBoard->GetSounds().PlaySoundDelayed(soundId, delay, kSoundGap);
    else
        mBoard->GetSounds().PlaySound(soundId, kSoundGap);
}

void Customer::PlaySoundNow(int soundId) { PlaySoundAfter(soundId, 0); }

void Customer::StartSlide(int x, int y)
{
    // Starting from the present position lets a new slide take over from a running one without a
    // jump.
    mSlideFromX = mX;
    mSlideFromY = mY;
    mSlideToX = x;
    mSlideToY = y;
    mSlideTimer = kSlideTicks;
}

// --- Geometry ---

Point Customer::GetBodyOffset(int type)
{
    const TypeGeometry& g = GeometryOf(type);
    return Point(g.mDX, g.mDY);
}

FPoint Customer::GetHeadPoint(bool withWalk) const
{
    const TypeGeometry& g = GeometryOf(mType);
    float x = static_cast<float>(mX + (g.mHX - 160) + g.mDX);
    float y = static_cast<float>(mY + g.mDY + 8);
    if (withWalk)
        y += static_cast<float>(g.mHY + (mType == CUSTOMER_NINJA ? 0 : 4 * mWalk));
    return FPoint(x, y);
}

} // namespace Kova
