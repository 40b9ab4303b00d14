#include "game/board/TutorialMgr2.h"

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/dialogs/Dialog.h"
#include "OruLib/TextUtil.h"
#include "game/app/MyApp.h"
#include "game/app/TozzleProfile.h"
#include "game/board/Board.h"
#include "game/board/BoardHost.h"
#include "game/board/BubbleText.h"
#include "game/board/Customer.h"
#include "game/board/CustomerSlot.h"
#include "game/board/Station.h"
#include "game/board/TutorialScript.h"
#include "game/items/ComplexItem.h"
#include "game/items/Item.h"
#include "game/items/SpecialItems.h"
#include "game/kitchen/TipMeter.h"
#include "game/kitchen/TozzleTron.h"
#include "game/levels/LevelSettings.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace Kova {

int gForcedDrinkLesson = 0;

namespace {

constexpr const char* kNoName = "invalid";
constexpr int kTipDialogId = 15;
constexpr int kBubbleBottom = 590; // a bubble never reaches below this line
constexpr int kIconShowAge = 14;   // the right-mouse icon appears once the bubble has popped in
constexpr int kIconBlinkPeriod = 30;
constexpr int kFlashCount = 10000; // a flashed station blinks for the rest of the step
constexpr int kBubbleCloseTicks = 10;
// A refused click shakes the bubble sideways: three swings in 0.45 s, dying
// away from 8 px, slow enough to catch the eye and small enough to keep the
// text readable while it moves.
constexpr int kNudgeTicks = 45;
constexpr int kNudgeSwingTicks = 15;
constexpr float kNudgePixels = 8.0f;
constexpr int kRetryDelay = 30; // the thrown item falls in before the exercise goes back
constexpr const char* kTrashName = "trash";
constexpr const char* kWorkTableName = "workstation";
constexpr const char* kCustomerName = "customer";
constexpr const char* kBeltName = "belt";
// The oven lesson uses the right oven; the left one refuses with a word on which one.
constexpr const char* kLeftOvenName = "oven1";
constexpr const char* kRightOvenName = "oven2";
// The stations an exercise may leave items in, emptied when it starts again.
constexpr const char* kExerciseStations[] = {"toaster", "oven1", "oven2", "workstation"};

// The step's lesson bit by choice of menu item: the item's main type, or its upgrade kind.
struct ChoiceLesson {
    ItemType mMainType;
    int mUpgrade;
    int mLesson;
    int mTextVariant;
};

const ChoiceLesson kChoiceLessons[] = {
    {ITEM_LargeCola, 0, LESSON_MACHINE, 0},   {ITEM_LargeFries, 0, LESSON_MACHINE, 0},
    {ITEM_TYPE_NONE, 1, LESSON_TIP_METER, 0}, {ITEM_TYPE_NONE, 3, LESSON_ROBOT_UPGRADE, 0},
    {ITEM_TYPE_NONE, 2, LESSON_SAMPLES, 0},   {ITEM_Toast, 0, LESSON_TOASTER, 1},
    {ITEM_Waffle, 0, LESSON_TOASTER, 0},      {ITEM_EnglishMuffin, 0, LESSON_TOASTER, 0},
    {ITEM_ChickenGrilled, 0, LESSON_OVEN, 1}, {ITEM_SteakGrilled, 0, LESSON_OVEN, 0},
};

// The first step of each lesson bit.
int FirstStepOf(int lesson)
{
    switch (lesson) {
    case LESSON_FIRST_LEVEL:
        return 2;
    case LESSON_MACHINE:
        return 16;
    case LESSON_OVEN:
        return 28;
    case LESSON_TOASTER:
        return 38;
    case LESSON_REPEAT:
        return 52;
    case LESSON_TIP_METER:
        return 57;
    case LESSON_ROBOT_UPGRADE:
        return 62;
    case LESSON_SAMPLES:
        return 72;
    default:
        return 0;
    }
}

// The string's id counts as none when it is empty or the table's "!".
bool HasStringId(const std::string& id)
{
    return !id.empty() && id != "!";
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()).c_str(), prefix.c_str()) == 0;
}

// The customer waiting in the queue shows this picture.
bool QueueHasPicture(const Board& board, int picture)
{
    return std::any_of(board.mQueue.begin(), board.mQueue.end(),
                       [picture](const RefHandle<Customer>& c) { return c->GetImageId() == picture; });
}

} // namespace

TutorialMgr2::TutorialMgr2(Board* board) : mBoard(board), mProfile(board ? board->GetProfile() : nullptr)
{
    ClearPermissions();
    Reset();
}

TutorialMgr2::~TutorialMgr2() = default;

// --- Starting and ending ---

TutorialMgr2::LevelLesson TutorialMgr2::LessonForLevel(const TozzleProfile& profile, const BoardLevelSource* source,
                                                       int level, int choice)
{
    LevelLesson found;
    const auto unseen = [&profile](int lesson) { return FirstStepOf(lesson) != 0 && !profile.HasSeenFlag(lesson); };
    if (profile.mCurGame > 0)
        return found;
    if (level == 0) {
        found.mLesson = LESSON_FIRST_LEVEL;
    } else if (source) {
        ItemType mainType = ITEM_TYPE_NONE;
        int upgrade = 0;
        if (source->GetChoiceKinds(choice, mainType, upgrade)) {
            for (const ChoiceLesson& row : kChoiceLessons) {
                if (row.mMainType == ITEM_TYPE_NONE ? row.mUpgrade != upgrade : row.mMainType != mainType)
                    continue;
                found = {row.mLesson, row.mTextVariant};
                break;
            }
        }
    }
    if (found.mLesson != 0 && !unseen(found.mLesson))
        found = LevelLesson();
    if (found.mLesson == 0 && profile.GetMaxLevel() < 20 && level >= 4 && level <= 19 && profile.mRepeatTipPending &&
        unseen(LESSON_REPEAT))
        found.mLesson = LESSON_REPEAT;
    return found;
}

void TutorialMgr2::StartForLevel()
{
    Reset();
    mStepLog.clear();
    mProfile = mBoard ? mBoard->GetProfile() : nullptr;
    if (!mProfile || mBoard->GetSettings().mMode != LEVEL_MODE_ADVENTURE)
        return;
    const int level = mProfile->mPlayLevel;
    const LevelLesson lesson = LessonForLevel(*mProfile, mBoard->mLevelParser, level, mProfile->GetLevelChoice(level));
    if (lesson.mLesson != 0) {
        mTextVariant = lesson.mTextVariant;
        StartLesson(lesson.mLesson);
    }
    if (!IsActive() && mProfile->mCurGame == 0)
        CheckBanners();
}

void TutorialMgr2::StartLesson(int bit)
{
    if (!mProfile || mProfile->HasSeenFlag(bit))
        return;
    const int first = FirstStepOf(bit);
    if (first == 0)
        return;
    mLesson = bit;
    SetStep(first, false);
}

void TutorialMgr2::StartLessonByIndex(int n)
{
    Reset();
    mStepLog.clear();
    mProfile = mBoard ? mBoard->GetProfile() : nullptr;
    struct Start {
        int mLesson, mStep, mForcedDrink, mTextVariant, mBanner;
    };
    static const Start kStarts[] = {
        {LESSON_FIRST_LEVEL, 2, 0, 0, -1},    {LESSON_MACHINE, 16, 1, 0, -1},
        {LESSON_MACHINE, 16, 2, 0, -1},       {LESSON_OVEN, 28, 0, 0, -1},
        {LESSON_OVEN, 28, 0, 1, -1},          {LESSON_TOASTER, 38, 0, 0, -1},
        {LESSON_TOASTER, 38, 0, 1, -1},       {LESSON_TIP_METER, 57, 0, 0, -1},
        {LESSON_ROBOT_UPGRADE, 62, 0, 0, -1}, {LESSON_SAMPLES, 72, 0, 0, -1},
        {LESSON_REPEAT, 52, 0, 0, -1},        {0, kBannerStep, 0, 0, StringId::kBannerHints},
    };
    if (n < 1 || n > int(std::size(kStarts)) || !mBoard)
        return;
    const Start& start = kStarts[n - 1];
    gForcedDrinkLesson = start.mForcedDrink;
    mTextVariant = start.mTextVariant;
    mBannerText = start.mBanner;
    mLesson = start.mLesson;
    SetStep(start.mStep, false);
}

void TutorialMgr2::CheckBanners()
{
    if (!mProfile || !mBoard || mStep == 82)
        return;
    int banner = -1;
    if (mProfile->mAnnoyingTip && QueueHasPicture(*mBoard, 331))
        banner = StringId::kBannerAnnoying;
    else if (mProfile->mDogBagTip && QueueHasPicture(*mBoard, 333))
        banner = StringId::kBannerDogBag;
    else if (mProfile->mHintCounter >= 2)
        banner = StringId::kBannerHints;
    if (banner < 0)
        return;
    Reset();
    mBannerText = banner;
    SetStep(kBannerStep, false);
}

void TutorialMgr2::Finish()
{
    // Clearing the slots reports leaving customers: a pending step makes the reports wait.
    mPendingStep = kEndStep;
    mStepLog.push_back(kEndStep);
    if (mProfile) {
        mProfile->AddSeenFlags(mLesson);
        mProfile->mDirty = true;
    }
    StopFlash("");
    if (mBoard) {
        Board& b = *mBoard;
        b.ClearSlots();
        b.ClearBeltAndRobot();
        b.mFirstPowerupTick = b.mTick + 500;
        if (b.mRobot) {
            b.mRobot->mSoundPlayed = false;
            b.mRobot->SetStartDelay(2);
        }
        b.SetupCustomerSlots(static_cast<int>(b.mSlots.size()));
        if (mTipMeterWasFull && b.mTipMeter)
            b.mTipMeter->FillUp(true);
    }
    Reset();
}

void TutorialMgr2::Reset()
{
    mStep = 0;
    mClosingBubbles.clear();
    ReleaseBubble();
    mBannerText = mLastTipText = mLastTipTitle = -1;
    mLastTipJustify = 0;
    mPendingCustomers.clear();
    mPendingCustomerTicks = 0;
    mPendingStep = mPendingTicks = 0;
    mHighlightTicks = 0;
    mHighlightName.clear();
    mLesson = 0;
    gForcedDrinkLesson = 0;
    mTextVariant = 0;
    mRawType = mCookedType = ITEM_TYPE_NONE;
    mTipMeterWasFull = false;
    mRetrying = false;
    mEnteredSteps.clear();
    mTakenAtStep = 0;
    mWasHolding = false;
    mServeCount = 0;
}

// --- Each tick ---

void TutorialMgr2::Update()
{
    if (mStep == 0)
        return;
    if (mBoard)
        mBoard->mFlashTimer = 0; // no red border for holding an item during a lesson
    if (mHighlightTicks > 0 && --mHighlightTicks == 0)
        Highlight(mHighlightName, 0);
    if (mPendingCustomerTicks > 0 && --mPendingCustomerTicks == 0)
        SeatPendingCustomers();
    if (mPendingTicks > 0 && --mPendingTicks == 0 && mPendingStep != 0)
        SetStep(mPendingStep, false);
    if (mNudgeTicks > 0)
        --mNudgeTicks;
    if (mBubble)
        mBubble->Update();
    for (auto it = mClosingBubbles.begin(); it != mClosingBubbles.end();) {
        (*it)->Update();
        it = (*it)->IsFinished() ? mClosingBubbles.erase(it) : std::next(it);
    }
}

void TutorialMgr2::Draw(Graphics& g)
{
    if (mBubble) {
        const int nudge = GetBubbleNudge();
        g.Translate(nudge, 0);
        mBubble->Draw(g);
        Image* icon = IMAGE_RIGHTMOUSE;
        if (IsIconShown() && icon) {
            const Point at = GetIconPosition(icon->GetWidth(), icon->GetHeight());
            const int x = at.mX, y = at.mY;
            g.DrawImage(icon, x, y);
            Image* lit = IMAGE_RIGHTMOUSE_ON;
            if (lit && (mBubble->mAge / kIconBlinkPeriod) % 2 == 1)
                g.DrawImage(lit, x, y);
        }
        g.Translate(-nudge, 0);
    }
    for (const auto& bubble : mClosingBubbles)
        bubble->Draw(g);
}

int TutorialMgr2::GetBubbleNudge() const
{
    if (mNudgeTicks <= 0 || !mBubble)
        return 0;
    const float elapsed = static_cast<float>(kNudgeTicks - mNudgeTicks);
    const float swing = std::cos(elapsed * 2.0f * std::numbers::pi_v<float> / kNudgeSwingTicks);
    return static_cast<int>(std::lround(kNudgePixels * swing * static_cast<float>(mNudgeTicks) / kNudgeTicks));
}

void TutorialMgr2::OnClickRefused(const Station* refused, RefusedClick kind)
{
    // Only a bubble that stands open can show it: one not yet popped in or
    // already closing is about to give way to the next step's.
    if (!mBubble || mBubble->mAge < 0 || mBubble->mEndTime != 0)
        return;
    // The place refused first (the belt that takes nothing back) knows best why: a second
    // refusal of the same click, the board's, keeps its words.
    if (mNudgeTicks == kNudgeTicks)
        return;
    mNudgeTicks = kNudgeTicks;
    // A shake says "not that", the reason says why: the step's words follow it.
    const int reason = RefusalReason(refused, kind);
    if (reason < 0 || mShownText <= 0)
        return;
    ShowBubble(mShownText, reason);
    KeepBubbleClearOfHand();
}

int TutorialMgr2::RefusalReason(const Station* refused, RefusedClick kind) const
{
    switch (kind) {
    case RefusedClick::LeftButton:
        return StringId::kTutorialRefusedRightClick;
    case RefusedClick::RightButton:
        return mAllowRightClick ? StringId::kTutorialRefusedNoRightClickPlace : StringId::kTutorialRefusedLeftClick;
    case RefusedClick::NoPlace:
        if (refused && refused->mName == kBeltName)
            return StringId::kTutorialRefusedBeltNoRoom; // its end, or too near the items there
        return refused && refused->mName == kCustomerName ? StringId::kTutorialRefusedNotOrdered
                                                          : StringId::kTutorialRefusedNoPlace;
    case RefusedClick::OffTheItem:
        if (IsExpectedSource(refused))
            return StringId::kTutorialRefusedOffTheItem;
        return refused ? PlaceReason(*refused, false) : -1;
    case RefusedClick::Nothing:
        return StringId::kTutorialRefusedNothingThere;
    case RefusedClick::Place:
        break;
    }
    return refused ? PlaceReason(*refused, mBoard && mBoard->mHeld) : -1;
}

// The reason is true for the step: a place the lesson uses later "comes later", one it used
// before and not again is "not there this time", one it never uses waits for the lesson's end.
int TutorialMgr2::PlaceReason(const Station& refused, bool drop) const
{
    // A step that serves by right click and names no customer wants the right button there.
    const bool customerTargeted = std::find(mTargets.begin(), mTargets.end(), kCustomerName) != mTargets.end();
    if (refused.mName == kCustomerName && mAllowRightClick && !customerTargeted)
        return StringId::kTutorialRefusedRightClick;
    if (WantsOtherOven(refused.mName, drop))
        return StringId::kTutorialRefusedOtherOven;
    switch (FindTutorialUse(mStep, refused.mName, drop, mMachineName)) {
    case TutorialUse::Later:
        return HoldsCookedAtOven(refused.mName, drop) ? StringId::kTutorialRefusedCooked
                                                      : StringId::kTutorialRefusedLater;
    case TutorialUse::Now:
    case TutorialUse::Earlier:
        return StringId::kTutorialRefusedNotNow;
    case TutorialUse::Never:
        break;
    }
    return refused.mName == kWorkTableName ? StringId::kTutorialRefusedWorkTable
                                           : StringId::kTutorialRefusedAfterLesson;
}

// An oven's later use is for the raw item: the cooked one in the hand never goes back in.
bool TutorialMgr2::HoldsCookedAtOven(const std::string& name, bool drop) const
{
    return drop && (name == kLeftOvenName || name == kRightOvenName) && mBoard && mBoard->mHeld &&
           mBoard->mHeld->mType == mCookedType;
}

bool TutorialMgr2::WantsOtherOven(const std::string& name, bool drop) const
{
    if (name != kLeftOvenName)
        return false;
    const auto named = [this, drop](const char* wanted) {
        return drop ? std::find(mTargets.begin(), mTargets.end(), wanted) != mTargets.end()
                    : std::find(mSources.begin(), mSources.end(), wanted) != mSources.end();
    };
    return named(kRightOvenName) && !named(kLeftOvenName);
}

void TutorialMgr2::KeepBubbleClearOfHand()
{
    if (!mBubble || !mBoard)
        return;
    constexpr int kGap = 6;
    constexpr int kPointerReach = 12;
    Item* held = mBoard->mHeld.Get();
    const Rect hand = held ? held->GetHitRect()
                           : Rect(mBoard->mMouseX - kPointerReach, mBoard->mMouseY - kPointerReach, 2 * kPointerReach,
                                  2 * kPointerReach);
    BubbleText& b = *mBubble;
    if (Rect(b.mX, b.mY, b.mWidth, b.mHeight).Intersection(hand).IsEmpty())
        return;
    int y = hand.mY - kGap - b.mHeight;
    if (y < 0)
        y = std::min(hand.mY + hand.mHeight + kGap, kBubbleBottom - b.mHeight);
    b.SetPosition(b.mX, std::max(y, 0));
}

bool TutorialMgr2::IsIconShown() const
{
    return mBubble && mIconX > 0 && mBubble->mAge > kIconShowAge && mBubble->mEndTime == 0;
}

Point TutorialMgr2::GetIconPosition(int iconWidth, int iconHeight) const
{
    if (!mBubble)
        return Point(0, 0);
    const BubbleText& b = *mBubble;
    const int y = mIconY < 0 ? b.mY + b.mHeight - iconHeight + mIconY : b.mY + mIconY;
    return Point(b.mX + b.mWidth - mIconX - iconWidth, y);
}

void TutorialMgr2::ReshowStep()
{
    // A step waiting for its successor keeps waiting: entering it again
    // would forget the successor and leave the lesson stuck.
    if (mStep <= 1 || IsPending())
        return;
    SetStep(mStep, true);
}

void TutorialMgr2::OnStringsReloaded()
{
    ReshowStep();
    if (mStep != 0 && mLastTipTitle >= 0)
        ReopenTip();
}

// --- Questions ---

bool TutorialMgr2::AllowsItem(int type) const
{
    if (!IsActive())
        return true;
    if (type == ITEM_TYPE_NONE)
        return mBeltTakesDrops;
    return type == mAllowedType || mAllowedType == ITEM_TYPE_NONE;
}

bool TutorialMgr2::IsExpectedTarget(const Station* station) const
{
    if (!station || IsPending())
        return false;
    if (station->mName == kTrashName && FindTutorialRetryStep(mStep) != 0)
        return true;
    return std::find(mTargets.begin(), mTargets.end(), station->mName) != mTargets.end();
}

bool TutorialMgr2::IsExpectedSource(const Station* station) const
{
    return station && !IsPending() && std::find(mSources.begin(), mSources.end(), station->mName) != mSources.end();
}

// --- Reports ---

void TutorialMgr2::OnHeldItemChanged()
{
    if (!IsActive() || !mBoard)
        return;
    const bool holding = static_cast<bool>(mBoard->mHeld);
    if (holding && !mWasHolding)
        mTakenAtStep = mStep;
    mWasHolding = holding;
    if (IsPending())
        return;
    if ((mAdvanceOnTake && holding) || (mAdvanceOnDrop && !holding)) {
        NextStep();
        return;
    }
    for (TutorialTrigger trigger :
         {TRIGGER_HELD_CHANGED, TRIGGER_HOLDING, TRIGGER_HOLDING_PLATE, TRIGGER_DISH_2_OR_MORE, TRIGGER_DISH_EXACTLY_4,
          TRIGGER_DISH_EXACTLY_2, TRIGGER_DISH_EXACTLY_3, TRIGGER_SAMPLER_LOW, TRIGGER_EMPTY_HAND})
        if (Advance(trigger))
            return;
    RefreshHeldBubble();
}

// A step whose bubble names what the held dish lacks says it anew as the dish grows.
void TutorialMgr2::RefreshHeldBubble()
{
    const TutorialStep* row = FindTutorialStep(mStep);
    if (row && row->mBubbleFor && mBubble && !mBubble->mText.empty())
        ShowBubble(row->mBubbleFor(*this));
}

void TutorialMgr2::OnItemServed(Item*, bool)
{
    if (!IsActive() || IsPending())
        return;
    if (mAdvanceOnServe) {
        NextStep();
        return;
    }
    if (!Advance(TRIGGER_SERVED))
        (void)Advance(TRIGGER_SECOND_SERVE);
}

void TutorialMgr2::OnMachineLoaded(Station*)
{
    if (IsActive() && !IsPending())
        (void)Advance(TRIGGER_LOADED);
}

void TutorialMgr2::OnMachineDone(Station*)
{
    if (IsActive() && !IsPending() && !Advance(TRIGGER_DONE))
        RefreshHeldBubble(); // a bubble that says the machine is at work says it is done
}

void TutorialMgr2::OnItemTrashed(Item* item)
{
    if (!IsActive() || IsPending())
        return;
    if (mAdvanceOnTrash)
        NextStep();
    else if (!Advance(TRIGGER_TRASHED))
        RetryExercise(item);
}

// What the robot brings for a thrown item: a cooked item or a machine's product
// as the raw item or the empty container it was made from, as the lesson first
// brought it; a dish with such a part as its parts; anything else as it was.
void TutorialMgr2::QueueStandIn(Item* item)
{
    const auto rawOf = [this](ItemType type) {
        if (type == mCookedType && mRawType != ITEM_TYPE_NONE)
            return mRawType;
        if (type == mOrderType && mContainerType != ITEM_TYPE_NONE)
            return mContainerType;
        return type;
    };
    if (!item)
        return;
    if (!item->IsComplex()) {
        if (rawOf(item->mType) != item->mType)
            QueueType(rawOf(item->mType));
        else
            QueueItem(RefHandle<Item>(item->Clone()).Get());
        return;
    }
    const auto& parts = static_cast<ComplexItem*>(item)->mParts;
    const bool cooked = std::any_of(parts.begin(), parts.end(), [&rawOf](const RefHandle<Item>& part) {
        return part && rawOf(part->mType) != part->mType;
    });
    if (!cooked) {
        QueueItem(RefHandle<Item>(item->Clone()).Get());
        return;
    }
    for (const RefHandle<Item>& part : parts)
        if (part)
            QueueType(rawOf(part->mType));
}

// Machines drop what they make; a toaster or a table lets go of what it holds, done or not.
static void EmptyStation(Station* station)
{
    if (!station)
        return;
    station->Clear();
    std::vector<Item*> items;
    station->GetItems(items);
    for (Item* item : items)
        if (!station->ReleaseItem(item, true))
            (void)station->TakeItem(item);
}

void TutorialMgr2::RestartExercise()
{
    // Pending first: the customers cleared away report leaving, and no step may take that.
    mRetrying = true;
    mRetryReason = StringId::kTutorialRestarted;
    GoTo(FindTutorialRetryStep(mStep), kRetryDelay);
    Board& b = *mBoard;
    b.ClearSlots();
    b.SetupCustomerSlots(static_cast<int>(b.mSlots.size()));
    b.ClearBeltAndRobot();
    for (const char* name : kExerciseStations)
        EmptyStation(b.FindStationByName(name));
    if (!mMachineName.empty())
        EmptyStation(b.FindStationByName(mMachineName));
    mPendingCustomers.clear();
    mPendingCustomerTicks = 0;
    // Its customers and items come again; its tip was read the first time.
    mEnteredSteps.erase(mEnteredSteps.lower_bound(FindTutorialRetryStep(mStep)), mEnteredSteps.end());
}

void TutorialMgr2::RetryExercise(Item* item)
{
    if (FindTutorialRetryStep(mStep) == 0 || !mBoard)
        return;
    if (TutorialExerciseRestarts(mStep)) {
        RestartExercise();
        return;
    }
    QueueStandIn(item);
    if (mBoard->mRobot)
        mBoard->mRobot->SetStartDelay(2);
    mRetrying = true;
    mRetryReason = StringId::kTutorialRetried;
    GoTo(FindTutorialPickUpStep(mStep, mTakenAtStep), kRetryDelay);
}

void TutorialMgr2::OnCustomerLeft(Customer*)
{
    if (IsActive() && !IsPending())
        (void)Advance(TRIGGER_CUSTOMER_LEFT);
}

bool TutorialMgr2::ExpectsTipMeterClick(const Station* meter) const
{
    return IsActive() && !IsPending() && meter && meter->mName == mExpectedTipMeter;
}

bool TutorialMgr2::OnTipMeterClicked(Station* meter)
{
    if (!ExpectsTipMeterClick(meter))
        return false;
    if (mAdvanceOnTipMeter)
        NextStep();
    return true;
}

void TutorialMgr2::OnRobotExit()
{
    if (mStep != 82 || IsPending())
        return;
    if (mProfile) {
        if (mBannerText == StringId::kBannerHints)
            mProfile->SetHintCounter(0);
        else if (mBannerText == StringId::kBannerAnnoying)
            mProfile->mAnnoyingTip = false;
        else if (mBannerText == StringId::kBannerDogBag)
            mProfile->mDogBagTip = false;
        mProfile->mDirty = true;
    }
    DelayedStep(kEndStep, 30);
}

// Whether the step's advance of this kind applies now; follows it when it does.
bool TutorialMgr2::Advance(int kind)
{
    const TutorialStep* row = FindTutorialStep(mStep);
    if (!row)
        return false;
    for (const TutorialAdvance& advance : row->mAdvances) {
        if (advance.mOn != kind)
            continue;
        bool holds = true;
        Item* held = mBoard ? mBoard->mHeld.Get() : nullptr;
        switch (advance.mOn) {
        case TRIGGER_HOLDING:
            holds = held != nullptr;
            break;
        case TRIGGER_HOLDING_PLATE:
            holds = (held && held->mType == ITEM_PlateEntreeSmall) || IsHeldDishWithParts(1, 1000);
            break;
        case TRIGGER_DISH_2_OR_MORE:
            holds = IsHeldDishWithParts(2, 1000);
            break;
        case TRIGGER_DISH_EXACTLY_4:
            holds = IsHeldDishWithParts(4, 4);
            break;
        case TRIGGER_DISH_EXACTLY_2:
            holds = IsHeldDishWithParts(2, 2);
            break;
        case TRIGGER_DISH_EXACTLY_3:
            holds = IsHeldDishWithParts(3, 3);
            break;
        case TRIGGER_SAMPLER_LOW:
            holds = held && held->mType == ITEM__Sampler && static_cast<SamplerItem*>(held)->mTreatCount <= 1;
            break;
        case TRIGGER_SECOND_SERVE:
            holds = ++mServeCount == 2;
            break;
        case TRIGGER_EMPTY_HAND:
            holds = held == nullptr;
            break;
        default:
            break;
        }
        if (!holds)
            continue;
        if (advance.mNext == 0)
            CloseBubble();
        else
            GoTo(advance.mNext, advance.mDelay);
        return true;
    }
    return false;
}

// Only a dish on the plate counts: two waffles stacked in the hand are a dish
// of two parts too, and the steps after a plate check could do nothing with them.
bool TutorialMgr2::IsHeldDishWithParts(int minParts, int maxParts) const
{
    Item* held = mBoard ? mBoard->mHeld.Get() : nullptr;
    if (!held || !held->IsComplex())
        return false;
    const auto& parts = static_cast<ComplexItem*>(held)->mParts;
    const bool onPlate = std::any_of(parts.begin(), parts.end(), [](const RefHandle<Item>& part) {
        return part && part->mType == ITEM_PlateEntreeSmall;
    });
    const int count = static_cast<int>(parts.size());
    return onPlate && count >= minParts && count <= maxParts;
}

// --- Steps ---

int TutorialMgr2::StartDelay()
{
    return gNewMachine ? 150 : 2;
}

void TutorialMgr2::SetStep(int step, bool again)
{
    if (step == kEndStep) {
        Finish();
        return;
    }
    if (mBoard && !mBoard->mManager) {
        // Not on screen yet: the step comes on the first tick.
        mStep = 1;
        DelayedStep(step, 1);
        return;
    }
    if (step != mStep)
        mServeCount = 0; // the step entered again after a thrown item keeps the serves it saw
    mStep = step;
    if (!again)
        mStepLog.push_back(step);
    mPendingStep = mNextStep = 0;
    ClearPermissions();
    if (!again)
        CloseBubble();
    if (step == 0)
        return;
    if (!mBubble) {
        mBubble = new BubbleText();
        mBubble->mBigFont = false;
    }
    const TutorialStep* row = FindTutorialStep(step);
    if (row)
        ApplyStep(*row, again);
    else
        mAdvanceOnServe = true;
    mRetrying = false;
    if (mBubble && mBubble->mText.empty())
        ReleaseBubble();
    if (row && mStep == step && !IsPending())
        (void)Advance(TRIGGER_AT_ONCE);
    // A dish may already be what this step asks for when it begins: a stack of
    // the plate's parts dropped on the plate fills it in one move. Waiting for
    // another change of the hand would leave a finished plate that nothing
    // more can be added to and the customer may not take yet.
    if (!again && row && mStep == step && !IsPending())
        for (TutorialTrigger trigger :
             {TRIGGER_DISH_2_OR_MORE, TRIGGER_DISH_EXACTLY_4, TRIGGER_DISH_EXACTLY_2, TRIGGER_DISH_EXACTLY_3})
            if (Advance(trigger))
                break;
}

void TutorialMgr2::ClearPermissions()
{
    mIconX = mIconY = 0;
    mTargets.fill(kNoName);
    mSources.fill(kNoName);
    mExpectedTipMeter = kNoName;
    mAllowRightClick = mBeltTakesDrops = false;
    mAllowClick = true;
    mAdvanceOnDrop = mAdvanceOnTake = mAdvanceOnServe = mAdvanceOnTrash = mAdvanceOnTipMeter = false;
    mAllowRobotHelper = true;
    mAdvanceDelay = 0;
    mAllowedType = ITEM_TYPE_NONE;
    mHighlightTicks = 0;
    mHighlightName.clear();
}

// "a|b|c" into the slots, "@machine" being the machine lesson's machine.
template <size_t N>
static void FillNames(std::array<std::string, N>& slots, const char* names, const std::string& machine)
{
    std::string list(names);
    size_t i = 0, start = 0;
    while (!list.empty() && i < N && start <= list.size()) {
        const size_t bar = std::min(list.find('|', start), list.size());
        const std::string name = list.substr(start, bar - start);
        slots[i++] = name == "@machine" ? machine : name;
        start = bar + 1;
    }
}

std::string TutorialMgr2::ResolveName(const char* name) const
{
    return std::string(name) == "@machine" ? mMachineName : std::string(name);
}

void TutorialMgr2::ApplyStep(const TutorialStep& row, bool again)
{
    const unsigned f = row.mFlags;
    mAllowRightClick = f & STEP_RIGHT_CLICK;
    mAllowClick = !(f & STEP_NO_CLICK);
    mBeltTakesDrops = f & STEP_BELT_DROPS;
    mAllowRobotHelper = !(f & STEP_NO_ROBOT_HELPER);
    mAdvanceOnDrop = f & STEP_ADVANCE_ON_DROP;
    mAdvanceOnTake = f & STEP_ADVANCE_ON_TAKE;
    mAdvanceOnServe = f & STEP_ADVANCE_ON_SERVE;
    mAdvanceOnTrash = f & STEP_ADVANCE_ON_TRASH;
    mAdvanceOnTipMeter = f & STEP_EXPECT_TIP_METER;
    if (mAdvanceOnTipMeter)
        mExpectedTipMeter = "tipmeter";
    mAdvanceDelay = row.mAdvanceDelay;
    if (row.mEnter)
        row.mEnter(*this);
    if (f & STEP_RAW_ONLY)
        mAllowedType = mRawType;
    if ((f & STEP_ROBOT_DELAY) && mBoard && mBoard->mRobot)
        mBoard->mRobot->SetStartDelay(2);
    FillNames(mSources, row.mSources, mMachineName);
    FillNames(mTargets, row.mTargets, mMachineName);
    // A glow left from a step before would promise a drop this one refuses: after a
    // thrown item the lesson goes back to a step that asks for something else.
    StopFlash(ResolveName(row.mFlash));
    if (*row.mFlash)
        Highlight(ResolveName(row.mFlash), row.mFlashDelay);
    int bubble = !mDrinkLesson && row.mFriesBubble ? row.mFriesBubble : row.mBubble;
    if (row.mBubbleFor && mBoard)
        bubble = row.mBubbleFor(*this);
    if (bubble > 0 && mBubble) {
        mBubble->mJustify = (f & STEP_LEFT_ALIGNED) ? -1 : 0;
        // Back after a thrown item: the bubble says why the lesson went back.
        ShowBubble(bubble, mRetrying ? mRetryReason : -1);
    }
    // Tips, customers and items come the first time only: an exercise that goes
    // back after a thrown item keeps the customers it has.
    if (again || !mEnteredSteps.insert(row.mStep).second)
        return;
    if (row.mBubbleDelay > 0 && mBubble)
        mBubble->SetDelay(row.mBubbleDelay);
    if (row.mNew)
        row.mNew(*this);
}

void TutorialMgr2::NextStep()
{
    GoTo(mNextStep ? mNextStep : mStep + 1, mAdvanceDelay);
}

void TutorialMgr2::GoTo(int step, int delay)
{
    if (delay < 0)
        delay = StartDelay();
    if (delay > 0)
        CloseBubble();
    DelayedStep(step, delay);
}

void TutorialMgr2::DelayedStep(int step, int ticks)
{
    if (ticks <= 0) {
        SetStep(step, false);
        return;
    }
    mPendingStep = step;
    mPendingTicks = ticks;
}

// --- Bubble, tip, customers and items ---

int TutorialMgr2::VariantText(int stringIndex) const
{
    const std::string& id = GameStrings::GetId(stringIndex);
    if (mTextVariant == 0 || !HasStringId(id))
        return stringIndex;
    char wanted[160];
    std::snprintf(wanted, sizeof wanted, "%s_alt%d", id.c_str(), mTextVariant);
    for (int i = stringIndex + 1; StartsWithNoCase(GameStrings::GetId(i), id); ++i)
        if (CompareNoCase(GameStrings::GetId(i).c_str(), wanted) == 0)
            return i;
    return stringIndex;
}

void TutorialMgr2::ShowBubble(int stringIndex, int reason)
{
    if (!mBubble)
        return;
    mShownText = stringIndex;
    const int index = VariantText(stringIndex);
    auto param = [index](const char* name) { return GameStrings::GetInt(index, name, 0); };
    mBubble->mBigFont = false;
    std::string text = GameStrings::Get(index).ToNarrow();
    if (reason >= 0)
        text = GameStrings::Get(reason).ToNarrow() + "\n" + text;
    mBubble->SetText(text, param("x"), param("y"), param("width"), 0);
    int x = mBubble->mX, y = mBubble->mY;
    const int w = mBubble->mWidth, h = mBubble->mHeight;
    if (const int rx = param("rx"); rx != 0) {
        const int ry = param("ry");
        Image* icon = IMAGE_RIGHTMOUSE;
        mIconX = rx;
        mIconY = ry < 0 ? ry + h - (icon ? icon->GetHeight() : 0) : ry;
    }
    if (param("xanchor") == 1)
        x -= w;
    if (param("yanchor") == 1)
        y -= h;
    if (y + h > kBubbleBottom)
        y = kBubbleBottom - h;
    if (y < 0)
        y = 0;
    mBubble->SetPosition(x, y);
}

void TutorialMgr2::ShowTip(int text, int title, int justify)
{
    if (mRetrying)
        return; // the exercise starts again: its tip was read the first time
    mLastTipText = text;
    mLastTipTitle = title;
    mLastTipJustify = justify;
    ReopenTip();
}

void TutorialMgr2::ReopenTip()
{
    KovaAppBase* app = mBoard ? mBoard->mApp : nullptr;
    if (!app)
        return;
    Dialog* dialog = app->DoDialog(kTipDialogId, true, GameStrings::Get(mLastTipTitle),
                                   GameStrings::Get(VariantText(mLastTipText)), GameStrings::Get(StringId::kOk), 3);
    if (!dialog)
        return;
    const int boardHeight = mBoard->mHeight;
    const int y = boardHeight - dialog->mHeight <= 201 ? (boardHeight - dialog->mHeight) / 2 : 100;
    dialog->Resize(dialog->mX, y, dialog->mWidth, dialog->mHeight);
    dialog->mDialogListener = mBoard;
    dialog->mTextJustify = mLastTipJustify;
    if (!gRebuildScreens && mBoard->mHost)
        mBoard->mHost->SlideInDialog(dialog);
    if (mBoard->mManager)
        mBoard->mManager->SetFocus(dialog);
}

Customer* TutorialMgr2::SpawnCustomer(Item* order, int delay, Item* second)
{
    RefHandle<Customer> customer(new Customer());
    customer->mType = 9; // Standard
    customer->SetPatience(4800, 800);
    customer->SetHeartCount(6);
    customer->mStartCounter = 0;
    customer->AddOrderItem(order, false);
    customer->mLeaveWait = 30;
    if (second)
        customer->AddOrderItem(second, false);
    if (delay > 0) {
        mPendingCustomers.push_back(customer);
        mPendingCustomerTicks = delay;
        return customer.Get();
    }
    return SeatCustomer(customer.Get()) ? customer.Get() : nullptr;
}

bool TutorialMgr2::SeatCustomer(Customer* customer)
{
    if (!mBoard)
        return false;
    for (CustomerSlot& slot : mBoard->mSlots)
        if (!slot.HasCustomer() && !slot.IsClosed())
            return slot.SeatCustomer(customer);
    return false;
}

void TutorialMgr2::SeatPendingCustomers()
{
    std::list<RefHandle<Customer>> pending;
    pending.swap(mPendingCustomers);
    for (const auto& customer : pending)
        (void)SeatCustomer(customer.Get());
}

void TutorialMgr2::QueueType(ItemType type)
{
    RefHandle<Item> item(new Item(type));
    item->InitEffects();
    QueueItem(item.Get());
}

void TutorialMgr2::QueueDishParts(Item* dish)
{
    if (!dish)
        return;
    if (!dish->IsComplex()) {
        QueueType(dish->mType);
        return;
    }
    for (const auto& part : static_cast<ComplexItem*>(dish)->mParts)
        QueueType(part->mType);
}

void TutorialMgr2::QueueItem(Item* item)
{
    if (item && mBoard && mBoard->mRobot)
        mBoard->mRobot->QueueItem(item);
}

void TutorialMgr2::Highlight(const std::string& name, int delay)
{
    if (delay > 0) {
        mHighlightName = name;
        mHighlightTicks = delay;
        return;
    }
    if (Station* station = mBoard ? mBoard->FindStationByName(name) : nullptr) {
        station->Flash(kFlashCount);
        mFlashedName = name;
    }
}

void TutorialMgr2::StopFlash(const std::string& unlessName)
{
    if (mFlashedName.empty() || mFlashedName == unlessName)
        return;
    if (Station* station = mBoard ? mBoard->FindStationByName(mFlashedName) : nullptr)
        station->Flash(0);
    mFlashedName.clear();
}

void TutorialMgr2::CloseBubble()
{
    if (!mBubble)
        return;
    mBubble->Close();
    mBubble->mEndTime = std::max(mBubble->mEndTime, mBubble->mAge + kBubbleCloseTicks);
    mClosingBubbles.push_back(mBubble);
    mBubble.Reset();
    mNudgeTicks = 0;
    mShownText = 0;
}

void TutorialMgr2::ReleaseBubble()
{
    mBubble.Reset();
    mNudgeTicks = 0;
    mShownText = 0;
}

} // namespace Kova
