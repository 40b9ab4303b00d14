// The board's tick: timers, the customer queue and seating, money, the
// effects, every station and slot, and the end of the level with its rating.

#include "game/board/Board.h"

#include "game/app/MyApp.h"
#include "game/app/TozzleProfile.h"
#include "game/board/BoardHost.h"
#include "game/board/Customer.h"
#include "game/board/FloatingText.h"
#include "game/board/KitchenStations.h"
#include "game/app/NumberFormats.h"
#include "game/board/ParticleMgr.h"
#include "game/board/SoundMgr.h"
#include "game/board/Station.h"
#include "game/board/TutorialMgr2.h"
#include "game/items/Item.h"
#include "game/levels/LevelSettings.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/audio/SoundManager.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/widgets/dialogs/Dialog.h"
#include "KovaAppFramework/widgets/WidgetManager.h"

#include <algorithm>
#include <cstdint>

namespace Kova {

namespace {

constexpr int kKeyShift = 16;
constexpr int kKeyF = 70;
constexpr int kAnnoyingPicture = 331; // the Annoying customer (type 18)
// A black shadow; its alpha byte tells it apart from 0, which means no shadow.
constexpr uint32_t kBlackShadow = 0xFF000000;

int SaturatingAdd(int a, int b)
{
    // The sum is formed in 64 bits, so it cannot overflow before it is clamped: 2147483000 + 1000
    // gives 2147483647 and not a negative amount.
    return static_cast<int>(std::clamp<int64_t>(int64_t(a) + b, INT32_MIN, INT32_MAX));
}

} // namespace

// Game ticks run while the app is active, unpaused and without an open dialog. Otherwise the
// particles either keep moving over the dialog that ParticlesOverDialog accepts, or are paused,
// which GetIdleUpdates waits for.
void Board::Update()
{
    Widget::Update();
    if (gRebuildScreens) {
        // The button leaves the child list before it is deleted, so the widget tree keeps no
        // pointer to freed memory.
        RemoveChild(mMenuButton);
        delete mMenuButton;
        CreateMenuButton();
        mTutorial->OnStringsReloaded();
        MarkDirty();
    }
    UpdateCursor();
    if (IsAppActive() && !mPaused && !HasOpenDialog()) {
        RunFrameTicks();
        MarkDirty();
    } else if (ParticlesOverDialog()) {
        mParticles->Update();
        if (mParticles->mDirty)
            MarkDirty();
    } else {
        mParticles->SetPaused(true);
    }
}

bool Board::ParticlesOverDialog() const
{
    return mApp && mApp->mHasFocus && !mPaused && !mApp->mDialogList.empty() && mApp->mDialogList.back()->mId == 15;
}

int Board::GetIdleUpdates()
{
    // Returning 0 keeps updates coming. The particles are paused by Update itself, so after a
    // pause at least one more Update must run before the board may idle.
    if (gRebuildScreens || !IsPaused() || ParticlesOverDialog() || !mParticles->mPaused)
        return 0;
    return kIdleForever;
}

// The developer fast-forward (cheat mode, F held; with Shift ten times more)
// runs extra ticks before the frame's own.
void Board::RunFrameTicks()
{
    if (IsCheatModeOn() && mManager && mManager->mKeyDown[kKeyF]) {
        // Together with the frame's own tick this makes 10 ticks a frame, or 100 with Shift. If
        // the level ends among them, the rest return early in UpdateGame because mRunning is
        // false.
        const int extra = mManager->mKeyDown[kKeyShift] ? 99 : 9;
        for (int i = 0; i < extra; ++i)
            UpdateGame();
    }
    UpdateGame();
}

void Board::UpdateGame()
{
    mHoverClickable = false;
    if (!mRunning)
        return;
    // TickTimers goes first because it advances mTick. It still sees the old gLevelTick, while the
    // effects and stations updated further down see the new one.
    TickTimers();
    mTutorial->Update();
    UpdateMoneyCounter();
    TickPowerupTimers();
    TopUpQueue();
    // mTick has already been advanced in this tick and does not stop at 20, so this check passes
    // once in a level.
    if (mTick == 20 && mProfile && mProfile->GetTipCarryLevel() == mProfile->mPlayLevel &&
        mSettings->mMode == LEVEL_MODE_ADVENTURE)
        mProfile->SetTipCarryLevel(-1);
    gLevelTick = mTick;
    SpawnPowerups();
    mFloatingTexts->Update();
    mParticles->Update();
    mSounds->Update();
    UpdateDropTargets();
}

// Steps 3 to 9: the new-machine sound, the seat, goal-zoom and flash timers,
// the automatic placement and the tick counters.
void Board::TickTimers()
{
    if (gNewMachine) {
        // gLevelTick still holds the previous tick: the sound comes at 20, 60, 100, 140.
        if (gLevelTick >= 150)
            gNewMachine = false;
        else if ((gLevelTick + 20) % 40 == 0)
            PlayGameSound(SOUND_NEW_MACHINE);
    }
    // The timer counts down and 0 means stopped. SeatNextCustomer starts it again after a seating;
    // when it found no free slot, RemoveCustomer or RestartSeatTimer has to.
    if (mSeatTimer > 0 && --mSeatTimer == 0)
        SeatNextCustomer();
    // This timer counts up from 1 and 0 means idle. UpdateMoneyCounter sets it to 1, and 99 ticks
    // later it reaches 100 and falls back to 0; until then CheckLevelEnd holds the end of the
    // level back.
    if (mGoalZoomTimer > 0 && ++mGoalZoomTimer >= 100)
        mGoalZoomTimer = 0;
    if (mFlashTimer > 0 && ++mFlashTimer >= 60)
        mFlashTimer = 0;
    if (mAutoMoveTicks > 0)
        UpdateAutoMove();
    // The increment must stay the first operand: behind another condition, && would skip it and
    // the level clock would stand still.
    if (mTick++ == 0 && mSettings->mStageLevel == 1 && mSettings->mMode == LEVEL_MODE_ADVENTURE &&
        mSettings->mStage >= 2)
        OnNewStageHook();
    ++mRoundTicks;
}

// Steps 12 and 13.
void Board::TickPowerupTimers()
{
    if (mAllHappyTimer > 0)
        --mAllHappyTimer;
    if (mSpeedTimer <= 0)
        return;
    // The checks use the value from before the decrement. At 301 the targets are told to fade the
    // boost, and at 1 the timer has just reached 0 and the boost is switched off, once.
    const int was = mSpeedTimer--;
    if (was == 301)
        for (size_t i = 0; i < mTargets.size(); ++i)
            mTargets[i]->SetBoostFadeTicks(301);
    if (was == 1)
        SetSpeedBoost(false);
}

// Tops the queue up to ten; stops when a batch adds nothing, so a generator
// that reports success without growing the queue cannot hang the tick.
void Board::TopUpQueue()
{
    if (!mEndlessQueue || !mLevelParser)
        return;
    while (mQueue.size() < static_cast<size_t>(kQueueTarget)) {
        const size_t before = mQueue.size();
        if (!mLevelParser->QueueMoreCustomers(*this) || mQueue.size() <= before)
            break;
        // CheckLevelEnd compares lost and served customers with this count, so it must grow with
        // the queue. With 8 queued, a batch of 3 gives 11, adds 3 here and ends the loop.
        mCustomerCount += static_cast<int>(mQueue.size() - before);
    }
}

void Board::UpdateHeldItem()
{
    if (mHeld)
        mHeld->Update();
}

// Steps 19 to 23.
void Board::UpdateDropTargets()
{
    // By index: an update may seat or remove customers.
    for (size_t i = 0; i < mTargets.size(); ++i) {
        // The handle is a copy, so a target that removes itself from mTargets during its own
        // Update stays alive until the call returns.
        RefHandle<Station> target = mTargets[i];
        target->Update();
    }
    UpdateHeldItem();
    mWaitingCount = 0;
    for (CustomerSlot& slot : mSlots)
        slot.Update();
    // The end is checked after the stations and slots, so payments and departures of this tick
    // already count.
    CheckLevelEnd();
    if (mManager)
        UpdateHover();
}

// --- Seating ---

void Board::SeatNextCustomer()
{
    // While the held item is at y 370 or below, seating is put off one tick at a time: a timer of
    // 1 brings the next tick straight back here.
    if (mHeld && mHeld->mY >= 370 && mSettings->mSlideCustomersRight) {
        mSeatTimer = 1;
        return;
    }
    // Picks the open, empty slot that has been idle longest. The comparison is strict, so a tie
    // goes to the earlier slot: idle times 40, 90, 90 choose the second.
    CustomerSlot* best = nullptr;
    for (CustomerSlot& slot : mSlots)
        if (!slot.IsClosed() && !slot.HasCustomer() && (!best || slot.GetIdleTicks() > best->GetIdleTicks()))
            best = &slot;
    if (!best)
        return;
    best->SeatCustomer(nullptr);
    mSeatTimer = gSeatDelay;
}

// In Relax the customers at the counter count towards the twenty of the round as well, so 17
// served and 3 seated already stop the seating. CheckLevelEnd uses the same answer to decide that
// the round is over.
bool Board::CanSeatMoreCustomers() const
{
    switch (mSettings->mMode) {
    case LEVEL_MODE_RELAX: return mSeatedCount + mRoundServed < 20;
    case LEVEL_MODE_CHALLENGE: return mRoundTimer > 0;
    default: return !IsTutorialActive();
    }
}

// Acts on a stopped timer; a countdown that is already running is not made longer.
void Board::RestartSeatTimer()
{
    if (mSeatTimer == 0)
        mSeatTimer = gSeatDelay;
}

void Board::ShortenSeatDelayWhenEmpty()
{
    if (mSeatedCount <= 0 && mSeatTimer > 50)
        mSeatTimer = 50;
}

void Board::AddSeatedCustomer(Customer* customer)
{
    // The list takes its reference before Init runs, and the annoying count is refreshed last
    // because it walks this list. RemoveCustomer undoes these steps, except for mSeatedTotal.
    mTargets.emplace_back(customer);
    customer->Init(this);
    ++mSeatedCount;
    ++mSeatedTotal;
    UpdateAnnoyingSound();
}

void Board::RemoveCustomer(Customer* customer)
{
    // Erasing the list entry may drop the last other reference, and the customer is still used
    // afterwards.
    RefHandle<Customer> keep(customer);
    customer->LeaveBoard();
    const auto it = std::find_if(mTargets.begin(), mTargets.end(),
                                 [customer](const RefHandle<Station>& s) { return s.Get() == customer; });
    if (it != mTargets.end()) {
        mTargets.erase(it);
        --mSeatedCount;
    }
    if (IsTutorialActive())
        mTutorial->OnCustomerLeft(customer);
    else
        mDeparted.push_back(keep);
    if (mSeatTimer == 0)
        mSeatTimer = gSeatDelay;
    SuppressUselessPowerups();
    UpdateAnnoyingSound();
}

void Board::UpdateAnnoyingSound()
{
    // The count is rebuilt from the list, not adjusted. Customers still walking in are left out,
    // so Customer calls this again on arrival. The sound is released when the count drops from
    // above 0 to 0.
    const int before = mAnnoyingCount;
    mAnnoyingCount = 0;
    for (const auto& target : mTargets) {
        // The Customer constructor sets machine type 1; this check is what makes the cast below
        // valid.
        if (target->mMachineType != 1)
            continue;
        const auto* c = static_cast<const Customer*>(target.Get());
        if (c->GetImageId() == kAnnoyingPicture && !c->IsWalkingIn())
            ++mAnnoyingCount;
    }
    if (before > 0 && mAnnoyingCount == 0 && mApp && mApp->mSoundManager)
        mApp->mSoundManager->ReleaseAutoReleaseInstances(SOUND_ANNOYING_MAD);
}

void Board::NotifyMistake(int ticks)
{
    // Every level has a robot, but the handle is checked anyway.
    if (mRobot)
        mRobot->ReactToMistake(ticks);
}

// --- Money ---

void Board::AddMoney(int amount)
{
    if (IsTutorialActive())
        return;
    // Developer keys add millions at a time: the money stops at the int range.
    mEarnings = SaturatingAdd(mEarnings, amount);
    mRoundEarnings = SaturatingAdd(mRoundEarnings, amount);
    if (mSettings->mMode == LEVEL_MODE_RELAX && mProfile)
        mProfile->AddRelaxMoney(mModeLevel, amount);
}

void Board::OnCustomerPaid(Customer* customer, int delay)
{
    if (IsTutorialActive())
        return;
    // Price and tip are shown as one sum but booked apart. A price of 12 with a tip of 3 shows 15,
    // adds 12 to mSales, 3 to mTips and 15 to mEarnings. A price of 0 shows no text, yet the
    // customer still counts as served.
    const int tip = customer->mTip, price = customer->mPrice;
    if (price > 0) {
        FloatingText* text = AddFloatingText("+" + FormatMoney(price + tip, true).ToNarrow(), customer->GetPosition().mX,
                                             customer->GetPosition().mY - 50, FONT_TITLE_ID);
        text->mColor = 0xFFFFFF;
        text->mShadowColor = 0;
        text->mAge = -delay;
    }
    ++mServed;
    ++mRoundServed;
    RecordServed(*customer);
    AddMoney(tip);
    mTips += tip;
    if (mTipMeter)
        mTipMeter->AddTip(tip);
    mMoodSum += customer->mMood;
    AddMoney(price);
    mSales += price;
}

void Board::RecordServed(Customer& customer)
{
    if (!mProfile)
        return;
    // Relax counts by level, Challenge notes just the mood 5 customers, and the remaining modes
    // count by mood. The tally by type is kept in every mode.
    const int type = customer.GetStatsType();
    if (mSettings->mMode == LEVEL_MODE_RELAX) {
        mProfile->AddRelaxServed(mModeLevel);
    } else if (mSettings->mMode != LEVEL_MODE_CHALLENGE) {
        mProfile->AddServedByMood(type, customer.mMood);
    } else if (customer.mMood == 5) {
        mProfile->AddChallengeTopMood(type);
    }
    mProfile->AddServedOfType(type);
}

FloatingText* Board::AddFloatingText(const std::string& text, float x, float y, int fontId)
{
    RefHandle<FloatingText> floating(new FloatingText);
    floating->mText = text;
    floating->mColor = 0x00FF00;
    floating->mShadowColor = kBlackShadow;
    floating->mFontId = fontId;
    floating->mVY = -0.3f;
    floating->mX = x;
    floating->mY = y;
    floating->mLifetime = 100;
    mFloatingTexts->AddText(floating.Get());
    // The returned pointer holds no reference and the local handle ends here, so the text list
    // must keep the text alive: OnCustomerPaid still sets its colours through this pointer.
    return floating.Get();
}

void Board::UpdateMoneyCounter()
{
    const int target = GetMoneyTarget();
    if (mShownMoney == target)
        return;
    const int gap = target - mShownMoney;
    // The step is a fiftieth of the gap, but at least 1, so the counter slows down near the target
    // without overshooting it. A gap of 1000 moves by 20, one of 980 by 19, and below 50 it moves
    // by 1.
    const int step = gap >= 50 || gap <= -50 ? gap / 50 : (gap > 0 ? 1 : -1);
    const int before = mShownMoney;
    mShownMoney += step;
    const int mode = mSettings->mMode;
    // Testing for a crossing, not for equality, catches the goal even when a step jumps over it:
    // from 490 to 510 with a goal of 500.
    if (mRunning && (mode == LEVEL_MODE_ADVENTURE || mode == LEVEL_MODE_TEST) && before < mGoalMoney &&
        mGoalMoney <= mShownMoney) {
        mGoalZoomTimer = 1;
        mSounds->PlaySound(SOUND_GOAL, 5);
    }
    MarkDirty();
}

// --- Level end ---

void Board::CheckLevelEnd()
{
    if (mGoalZoomTimer > 0)
        return;
    switch (mSettings->mMode) {
    case LEVEL_MODE_RELAX:
        if (mSeatedCount != 0 || CanSeatMoreCustomers())
            return;
        break;
    case LEVEL_MODE_CHALLENGE:
        // One lost customer ends a Challenge at once. Otherwise the round time is counted down
        // here, and after it runs out the customers still seated are waited for.
        if (mLost > 0) {
            EndLevel(false);
            return;
        }
        if (mRoundTimer > 0) {
            --mRoundTimer;
            return;
        }
        if (mSeatedCount != 0)
            return;
        break;
    default:
        // Here a held item does not delay the end: it comes when every customer is accounted for
        // and the counter is empty.
        if (mLost + mServed >= mCustomerCount && mSeatedCount == 0)
            EndLevel(false);
        return;
    }
    // Challenge and Relax wait up to 301 ticks for the player to let go of an item.
    if (mHeld && mEndDelay < 301) {
        ++mEndDelay;
        return;
    }
    EndLevel(false);
}

void Board::EndLevel(bool forced)
{
    PauseStationSounds();
    const int mode = mSettings->mMode;
    // A forced end leaves the tip flags alone. The two tip methods use mProfile without checking
    // it, so they must stay inside this condition.
    if (!forced && mProfile) {
        if (mRightClickServes >= 6)
            mProfile->SetRepeatTipPending(false);
        else if (mode == LEVEL_MODE_ADVENTURE)
            mProfile->SetRepeatTipPending(true);
        if (mode == LEVEL_MODE_ADVENTURE) {
            UpdateAnnoyingTip();
            UpdateDogBagTip();
        }
    }
    // Stops UpdateGame from ticking any further, so the end is not reached twice. mPassed starts
    // as false and the method for the mode sets it.
    mRunning = false;
    mPassed = false;
    mHost->ResetBoardCursor();
    mHost->ClearTrophyQueue();
    if (mode == LEVEL_MODE_CHALLENGE)
        EndChallenge();
    else if (mode == LEVEL_MODE_RELAX)
        EndRelax();
    else
        EndAdventure();
}

void Board::EndAdventure()
{
    mPassed = mEarnings >= mGoalMoney;
    if (mProfile) {
        // A win by key takes precedence and resets the counter. A failed level with at least all
        // but four customers noted, such as 16 of 20, sets it to 1000.
        if (mWonByKey)
            mProfile->SetHintCounter(0);
        else if (mPassed && mCustomersLeftNoted == mCustomerCount)
            mProfile->SetHintCounter(mProfile->mHintCounter + 1);
        else if (!mPassed && mCustomersLeftNoted >= mCustomerCount - 4)
            mProfile->SetHintCounter(1000);
    }
    mHost->EndBoardLevel(mPassed, GetLevelRating());
}

void Board::EndChallenge()
{
    // With nobody lost the round is passed and no score is recorded; a lost customer ends the run,
    // and the score is entered then.
    if (mLost == 0) {
        mPassed = true;
        mHost->EndBoardLevel(true, 0);
        return;
    }
    if (mProfile) {
        mProfile->AddSeenFlags(0x2000);
        mHost->AddChallengeScore(*mProfile, mModeLevel, mEarnings, mRound, mServed);
        // A new best is saved at once; a failed save leaves it dirty for the next save.
        if (mProfile->SetChallengeBest(mModeLevel, mEarnings) && !mProfile->Save())
            mProfile->mDirty = true;
    }
    mHost->EndBoardLevel(false, 0);
}

void Board::EndRelax()
{
    mPassed = true;
    // The result is 3 if the moods add up to five for each departed customer, for example 100 for
    // 20 of them, and 0 otherwise.
    const int result = mMoodSum == 5 * static_cast<int>(mDeparted.size()) ? 3 : 0;
    if (mProfile)
        mProfile->AddSeenFlags(0x4000);
    mHost->EndBoardLevel(true, result);
}

int Board::GetLevelRating() const
{
    if (mEarnings < mGoalMoney)
        return 0;
    if (mLost > 0)
        return 1;
    // With nobody departed there is nothing to average, and meeting the goal is enough for the top
    // rating.
    if (mDeparted.empty())
        return 3;
    bool allFive = true, noneBelowFour = true;
    int sum = 0;
    for (const auto& c : mDeparted) {
        allFive = allFive && c->mMood == 5;
        noneBelowFour = noneBelowFour && c->mMood >= 4;
        sum += c->mMood;
    }
    const bool secondGame = mProfile && mProfile->mCurGame == 1;
    // In the second game one customer below 4 is enough to lose the middle rating, while otherwise
    // good moods can make up for a bad one through the average.
    const bool good =
        secondGame ? noneBelowFour : AverageMoodRating(sum, static_cast<int>(mDeparted.size())) >= 4.0f;
    return allFive ? 3 : good ? 2 : 1;
}

void Board::UpdateAnnoyingTip()
{
    int annoying = 0, shirted = 0;
    for (const auto& c : mDeparted) {
        annoying += c->mType == 18 || c->mType == 21 ? 1 : 0;
        shirted += c->mType == 21 ? 1 : 0;
    }
    if (annoying <= 1)
        return;
    // The halving is an integer division: of 5 annoying customers, 1 shirted sets the flag (1 < 2)
    // and 2 clear it. With fewer than two annoying customers the flag keeps its old value.
    const bool flag = shirted < 3 && shirted < annoying / 2;
    if (flag != mProfile->mAnnoyingTip) {
        mProfile->mAnnoyingTip = flag;
        mProfile->mDirty = true;
    }
}

void Board::UpdateDogBagTip()
{
    int bags = 0, served = 0;
    for (const auto& c : mDeparted) {
        bags += c->mType == 20 ? 1 : 0;
        served += c->mType == 20 && c->mBonusServed ? 1 : 0;
    }
    if (bags < 2)
        return;
    // With 6 of type 20, 2 served set the flag (2 < 3) and 3 clear it. The profile is marked dirty
    // just when the flag changes.
    const bool flag = served <= 2 && served < bags / 2;
    if (flag != mProfile->mDogBagTip) {
        mProfile->mDogBagTip = flag;
        mProfile->mDirty = true;
    }
}

} // namespace Kova
