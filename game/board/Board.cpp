// The board's construction, level start, pausing, dialogs and the queries
// other parts of the play make.

#include "game/board/Board.h"

#include "game/app/BuildSwitches.h"
#include "game/app/GameButtons.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "game/app/TozzleProfile.h"
#include "game/board/AvailableItems.h"
#include "game/board/BoardHost.h"
#include "game/board/Customer.h"
#include "game/board/FloatingText.h"
#include "game/board/KitchenStations.h"
#include "game/board/OrderLineLayout.h"
#include "game/board/ParticleMgr.h"
#include "game/board/SoundMgr.h"
#include "game/board/Station.h"
#include "game/board/TutorialMgr2.h"
#include "game/items/Item.h"
#include "game/kitchen/CookingMachines.h"
#include "game/kitchen/SandwichStation.h"
#include "game/resources/ResourceIds.h"
#include "game/levels/LevelSettings.h"
#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/platform/Platform.h"
#include "KovaAppFramework/graphics/CalcBoundsImage.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/widgets/controls/ButtonWidget.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "OruLib/TextUtil.h"

#include <algorithm>
#include <cstdio>

namespace Kova {

int gSeatDelay = 300;
bool gNewMachine = false;
bool gHasIceCreamTank = false;
int gIceCreamTankX = 0;
int gIceCreamTankY = 0;
int gLastChoiceKey = -1;

namespace {

// The upgrade that gives the tip meter its helper robot.
constexpr int kHelperRobotUpgrade = 3;
// How far a row of four slots lifts its order bubbles and lowers its
// patience meters.
constexpr int kFourSlotBubbleRise = 36;
constexpr int kFourSlotMeterDrop = 12;

// The cached background: an opaque 800x600 image of the platform's own kind,
// or a plain memory image when no application hosts the board.
Image* NewBackgroundImage(KovaAppBase* app)
{
    if (Image* image = app ? app->CreateNativeImage(800, 600) : nullptr)
        return image;
    auto* memory = new MemoryImage();
    memory->Create(800, 600);
    return memory;
}

} // namespace

Board::Board(KovaAppBase* app, BoardHost* host) : mApp(app), mHost(host)
{
    mLevelParser = host ? host->GetBoardLevelSource() : nullptr;
    mTutorial = std::make_unique<TutorialMgr2>(this);
    mSettings = std::make_unique<LevelSettings>();
    mFloatingTexts = std::make_unique<FloatingTextMgr>();
    mParticles = std::make_unique<ParticleMgr>();
    mSounds = std::make_unique<SoundMgr>();
    mStats.Clear();
    CreateMenuButton();
    mRunning = false;
    gLastChoiceKey = -1;
    mBackground.reset(NewBackgroundImage(mApp));
    Resize(0, 0, 800, 600);
    SetCurrentBoardState(this);
}

Board::~Board()
{
    if (GetCurrentBoardState() == this)
        SetCurrentBoardState(nullptr);
    RemoveAllChildren(true, false);
}

void Board::CreateMenuButton()
{
    DialogButton* button = MakeBoardMenuButton(0, this);
    button->mNoDraw = true; // the board draws it, under the tutorial bubble and the held item
    OnScreenCreated();
    mMenuButton = button;
    AddChild(button);
}

void Board::StartLevel()
{
    ResetLevelState();
    mProfile = GetProfile();
    if (mProfile) {
        if (mProfile->mPlayLevel == -1)
            mProfile->mPlayLevel = mProfile->GetCurrentLevel();
        mProfileLevel = mLevel = mProfile->mPlayLevel;
    }
    if (!LoadLevel())
        return;
    *mSettings = mLevelParser->GetCurrentSettings();
    mLevelName = mSettings->mId;
    if (mTipMeter)
        mTipMeter->SetRobotEnabled(mLevelParser->IsUpgradeOwned(kHelperRobotUpgrade));
    ApplyMode();
    AddLevelStartMarker();
    mCustomerCount = static_cast<int>(mQueue.size());
    ComputeGoals();
    ApplyChallengeSettings();
    BuildBackground();
    if (mApp)
        mApp->ResetFrameTiming(false);
    StartStations();
}

// Steps 1 to 5 of the level start: every counter, list and effect of the
// previous level goes.
void Board::ResetLevelState()
{
    mRunning = false;
    gHasIceCreamTank = gNewMachine = false;
    mPassed = false;
    gIceCreamTankX = gIceCreamTankY = 0;
    mPickUpTick = -1;
    mGrabOffsetX = mGrabOffsetY = 0;
    mAutoMoveTicks = 0;
    mAutoMoveTarget.Reset();
    mLost = mServed = mMoodSum = mTick = mPowerupMoney = mTips = mSales = 0;
    mSeatedCount = mWaitingCount = mSeatedTotal = mMoneySpawns = mSpeedTimer = mAllHappyTimer = mGoalZoomTimer = 0;
    gLevelTick = 0;
    mHeld.Reset();
    mHoveredItem.Reset();
    mHoveredStation.Reset();
    mEarnings = mShownMoney = mRoundEarnings = mRoundServed = mRoundTicks = 0;
    mFirstPowerupTick = 500;
    mPowerupRefTick.fill(-100000);
    mPowerupBlocked.fill(false);
    mTargets.clear();
    mFlyingStations.clear();
    mQueue.clear();
    mDeparted.clear();
    mBelt.Reset();
    mRobot.Reset();
    mTipMeter.Reset();
    mTreatTray.Reset();
    mTrashCan.Reset();
    mFloatingTexts->Clear();
    mParticles->Clear();
    mSounds->ClearQueue();
    mStats.Clear();
    mLevel = mRound = mRoundTimer = mEndDelay = 0;
    mSpeedFactor = 1.0f;
    mLevelNumberOffset = mRightClickServes = 0;
    mWonByKey = false;
    mCustomersLeftNoted = 0;
    mSeatTimer = mFlashTimer = 0;
    mSlots.clear();
}

// A play level the game file lacks (a saved index from another version of
// the file) falls back to the current level, then to the first level.
int Board::ChooseLoadableLevel(int level) const
{
    if (mLevelParser->HasLevel(level))
        return level;
    if (mProfile && mLevelParser->HasLevel(mProfile->GetCurrentLevel()))
        return mProfile->GetCurrentLevel();
    return 0;
}

bool Board::LoadLevel()
{
    if (!mLevelParser)
        return false;
    mLevel = ChooseLoadableLevel(mLevel);
    while (!mLevelParser->LoadLevelForBoard(*this, mLevel)) {
        // Cancel, or no one to ask, ends the program with a failure status.
        if (mHost->AskRetry(mLevelParser->GetLoadErrorText(), DualString("Game.xml error")) == MsgBoxResult_Cancel) {
            mHost->EndProgram(kLoadFailureStatus);
            return false;
        }
    }
    return true;
}

void Board::ApplyMode()
{
    const LevelSettings& s = *mSettings;
    mEndlessQueue = false;
    mModeLevel = s.mStage;
    if (s.mMode == LEVEL_MODE_CHALLENGE || s.mMode == LEVEL_MODE_RELAX) {
        mEndlessQueue = true;
        mModeLevel = s.mStageLevel;
    }
    if (s.mMode == LEVEL_MODE_RELAX) {
        mRound = mProfile ? mProfile->GetRelaxSessions(mModeLevel) : 0;
        mShownMoney = 0;
        mFirstPowerupTick = 0;
    } else if (s.mMode == LEVEL_MODE_CHALLENGE) {
        mRoundTimer = 6000;
        mRound = mProfile ? mProfile->mRunRound : 0;
        mEarnings = mShownMoney = mProfile ? mProfile->mRunEarnings : 0;
        if (mRound > 0)
            mFirstPowerupTick = 0;
    } else if (s.mMode == LEVEL_MODE_TEST) {
        mLevelNumberOffset = s.mStageLevel - s.mLevelIndex - 1;
    }
}

// Steps 14 to 22 of the level start.
void Board::StartStations()
{
    const int mode = mSettings->mMode;
    if (mProfile && mProfile->GetTipCarryLevel() == mProfile->mPlayLevel && mode == LEVEL_MODE_ADVENTURE &&
        mTipMeter) {
        mCustomersLeftNoted = static_cast<int>(mQueue.size());
        mTipMeter->FillUp(true);
    }
    if (gNewMachine && mRobot) {
        mRobot->SetStartDelay(150);
        mSeatTimer += 150;
    }
    for (size_t i = 0; i < mTargets.size(); ++i)
        mTargets[i]->OnLevelStart(this);
    mHost->SelectBoardSong(mModeLevel);
    StartTutorial();
    UpdateAnnoyingSound();
    const bool rounds = mode == LEVEL_MODE_CHALLENGE || mode == LEVEL_MODE_RELAX;
    if (rounds)
        RestoreSessionFromProfile();
    mRunning = true;
    if (rounds)
        ShowModeIntro();
}

// A lesson a developer key asked for, else the lesson or banner the level calls for.
void Board::StartTutorial()
{
    if (gPendingLesson <= 0) {
        mTutorial->StartForLevel();
        return;
    }
    CloseAllDialogs();
    mTutorial->StartLessonByIndex(gPendingLesson);
    gLastLesson = gPendingLesson;
    gPendingLesson = 0;
}

void Board::AddLevelStartMarker()
{
    if (!mApp)
        return;
    char marker[160];
    std::snprintf(marker, sizeof marker, "%2d. %d-%02d - %s", mSettings->mLevelIndex + 1, mSettings->mStage,
                  mSettings->mStageLevel, mSettings->mId.c_str());
    mApp->AddDemoMarker(marker);
}

void Board::RestartLevel()
{
    CloseAllDialogs();
    StartLevel();
}

// p percent of the orders' value, rounded down to a multiple of 5, in 64 bits
// so that large percentages of large sums do not overflow.
int Board::ComputeGoal(int goal, int64_t orderSum, bool floorOfOne) const
{
    if (goal >= 0)
        return goal;
    const int64_t percent = -static_cast<int64_t>(goal);
    int64_t value = percent * orderSum / 500 * 5;
    if (floorOfOne && value <= 0)
        value = 1;
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void Board::ComputeGoals()
{
    int64_t sum = 0;
    for (const auto& customer : mQueue)
        sum += customer->GetOrderPrice();
    mGoalMoney = ComputeGoal(mSettings->mEarningGoal, sum, true);
    mExpertMoney = ComputeGoal(mSettings->mExpertGoal, sum, false);
}

int Board::CustomerSlotX(int n, int index)
{
    // A customer stands left of its anchor (the widest picture, over all its
    // frames, reaches 179 px left of it) and its bubble reaches 87 px right
    // of it: four slots 200 px apart from 120 put the first customer off the
    // left edge and the last bubble off the right one, so four stand 177 px
    // apart from 180.
    switch (n) {
    case 2: return 200 + index * 250;
    case 3: return 180 + index * 250;
    case 4: return 180 + index * 177;
    default: return 180;
    }
}

int Board::OrderBubbleRise(int n)
{
    // A bubble reaches 87 px right of its anchor at the height of the
    // customers' heads. Three slots stand far enough apart for the next face
    // to start beyond it; four, held on the screen, stand 177 px apart, so
    // the next face would be under the bubble's lower part.
    return n >= 4 ? kFourSlotBubbleRise : 0;
}

int Board::OrderBubbleShift(int n, int type)
{
    // These customers' faces reach further right than the others', under the
    // left part of their own bubble beside the head. A raised bubble in a row
    // of four clears every face already, and has no room to its right.
    if (n >= 4)
        return 0;
    switch (type) {
    case 4: return 4;
    case CUSTOMER_SUMO: return kMostBubbleShift;
    case 14: return 6;
    case 17: return kMostBubbleShift;
    default: return 0;
    }
}

int Board::PatienceMeterDrop(int n)
{
    // The meter stands under the bubble's left part, where a row of four
    // brings the next customer's chin (the DogBag's stands lowest).
    return n >= 4 ? kFourSlotMeterDrop : 0;
}

namespace {

// The box of everything the station draws at the level's start (shadows
// and clear margins included: a bubble is kept from them too), and the
// cooking lights an oven or a pot shows later. The work table counts by its
// table alone: a bubble may stand before its shadow on the floor, but must
// stop under the table, where the player builds a dish.
Rect DrawnRect(Station& station)
{
    CalcBoundsImageEx bounds;
    CalcBoundsImage::SetHugeClip(*bounds.mGraphics);
    if (auto* table = dynamic_cast<SandwichStation*>(&station)) {
        table->DrawTable(*bounds.mGraphics);
        return bounds.mHasBounds ? bounds.GetBoundsRect() : Rect();
    }
    station.DrawBackLayer(*bounds.mGraphics);
    station.Draw(*bounds.mGraphics);
    if (const auto* oven = dynamic_cast<const Oven*>(&station); oven && IMAGE_OVEN_LIGHTS)
        bounds.mGraphics->DrawImage(IMAGE_OVEN_LIGHTS, oven->GetLightsPoint().mX, oven->GetLightsPoint().mY);
    if (const auto* pot = dynamic_cast<const BoilingPot*>(&station); pot && IMAGE_BOILINGPOT_LIGHTS)
        bounds.mGraphics->DrawImage(IMAGE_BOILINGPOT_LIGHTS, pot->GetLightsPoint().mX, pot->GetLightsPoint().mY);
    return bounds.mHasBounds ? bounds.GetBoundsRect() : Rect();
}

// Where the dishes built on the work table show round its dish point: the
// tallest sandwich and the large cups stand high above the table top, and
// every dish ends a few pixels above the point.
constexpr Rect kTableDishArea(-72, -110, 144, 102);

} // namespace

void Board::MeasureBubbleRooms()
{
    Image* bubble = IMAGE_SPEECHBUBBLE_PERFECT;
    std::vector<Rect> pieces;
    for (const RefHandle<Station>& station : mTargets)
        // The robot's belt runs under the counter, behind the bubbles.
        if (station.Get() != static_cast<Station*>(mBelt.Get()) &&
            station.Get() != static_cast<Station*>(mRobot.Get()))
            pieces.push_back(DrawnRect(*station));
    if (Station* table = FindStationByName("workstation")) {
        Rect area = kTableDishArea;
        area.mX += int(table->mX) + SandwichStation::kDishOffsetX;
        area.mY += int(table->mY) + SandwichStation::kDishOffsetY;
        pieces.push_back(area);
    }
    const int n = static_cast<int>(mSlots.size());
    for (CustomerSlot& slot : mSlots) {
        if (!bubble) {
            slot.mBubbleRoomUp = kMostBubbleGrowthUp;
            continue;
        }
        // Every place the bubble may stand: moved right for the customers
        // whose faces reach further.
        const Rect ungrown(slot.mX + kSpeechBubbleDX, slot.mY + kSpeechBubbleDY - OrderBubbleRise(n),
                           bubble->GetWidth() + kMostBubbleShift, bubble->GetHeight());
        slot.mBubbleRoomUp = RoomAboveBubble(ungrown, pieces);
    }
}

void Board::SetupCustomerSlots(int n)
{
    // A count from the game file outside 1..4 would size the slots negatively
    // or off the counter.
    n = std::clamp(n, 1, 4);
    mSlots.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        mSlots[static_cast<size_t>(i)].Init(this, i, CustomerSlotX(n, i), kCustomerSlotY);
    MeasureBubbleRooms();
    mSeatTimer = mSettings->mMode == LEVEL_MODE_CHALLENGE ? mSettings->mInitCustomerDelay : 100;
}

// --- Pause, menu and focus ---

void Board::SetPaused(bool on)
{
    if (mPaused == on)
        return;
    mPaused = on;
    if (on)
        PauseStationSounds();
    MarkDirty();
}

void Board::OpenOptionsMenu()
{
    mPaused = false;
    PauseStationSounds();
    mHost->ShowBoardOptions(true);
}

void Board::HandleAppDeactivated()
{
    PauseStationSounds();
    if (PausesOnFocusLoss())
        SetPaused(true);
    else if (!HasOpenDialog() && !IsTutorialActive())
        mHost->ShowBoardOptions(false);
}

void Board::LostFocus()
{
    Widget::LostFocus();
    PauseStationSounds();
}

void Board::ButtonActivated(int id)
{
    if (id == 0)
        OpenOptionsMenu();
}

void Board::DialogButtonActivated(int dialogId, int buttonId)
{
    if (dialogId == 1 || dialogId == 18) {
        OnRoundDialogClosed(dialogId == 18 || buttonId == 1000);
        return;
    }
    if (dialogId == 0) {
        OnLevelSelected(buttonId == 1000);
        return;
    }
    if (dialogId == kItemChoiceDialogId) {
        OnItemChoiceDialogClosed();
        return;
    }
    // Every other dialog is closed here and the board takes the keyboard focus back.
    if (mApp)
        mApp->KillDialog(dialogId);
    if (mManager)
        mManager->SetFocus(this);
}

// --- Queries ---

TozzleProfile* Board::GetProfile() const { return mHost ? mHost->GetBoardProfile() : nullptr; }

bool Board::IsAppActive() const { return mApp == nullptr || mApp->mHasFocus; }

bool Board::HasOpenDialog() const { return mApp && !mApp->mDialogMap.empty(); }

bool Board::IsPaused() const { return !IsAppActive() || mPaused || HasOpenDialog(); }

BoardParticles* Board::GetParticles() const { return mParticles.get(); }

int Board::GetLevelMode() const { return mSettings->mMode; }

bool Board::IsTutorialStepActive() const { return mTutorial->IsStepActive(); }

bool Board::IsTutorialActive() const { return mTutorial->IsActive(); }

int Board::GuestsStillToCome() const
{
    // While a lesson runs only its own customers are seated.
    return static_cast<int>(mQueue.size()) + (IsTutorialActive() ? 0 : mWaitingCount);
}

float Board::GetPatienceFactor() const
{
    return mSettings->mMode == LEVEL_MODE_CHALLENGE ? mSpeedFactor : mSettings->mPatienceMult;
}

Station* Board::FindStationByName(const std::string& name) const
{
    for (const auto& station : mTargets)
        if (CompareNoCase(station->mName.c_str(), name.c_str()) == 0)
            return station.Get();
    return nullptr;
}

void Board::CollectItems(std::vector<Item*>& items, bool withHeld)
{
    for (size_t i = 0; i < mTargets.size(); ++i)
        mTargets[i]->GetItems(items);
    if (withHeld && mHeld)
        items.push_back(mHeld.Get());
}

void Board::CollectAvailableItems(AvailableItems* available, bool withHeld)
{
    for (size_t i = 0; i < mTargets.size(); ++i)
        mTargets[i]->ReportItems(available);
    if (withHeld && mHeld)
        available->AddItem(mHeld.Get(), 153, nullptr);
}

void Board::GetCustomersByWaitTime(std::vector<Customer*>& list) const
{
    list.clear();
    list.reserve(4);
    for (const auto& target : mTargets)
        if (target->mMachineType == 1)
            list.push_back(static_cast<Customer*>(target.Get()));
    // Stable: equal ages keep seating order, the same on every run.
    std::stable_sort(list.begin(), list.end(), [](const Customer* a, const Customer* b) { return a->mAge > b->mAge; });
}

void Board::CountCustomersToServe()
{
    if (mCustomersLeftNoted > 0)
        return;
    int waiting = 0;
    for (const auto& target : mTargets)
        if (target->mMachineType == 1 && !static_cast<Customer*>(target.Get())->IsOrderComplete())
            ++waiting;
    mCustomersLeftNoted = static_cast<int>(mQueue.size()) + waiting;
}

void Board::ClearBeltAndRobot()
{
    if (mBelt)
        mBelt->Clear();
    if (mRobot)
        mRobot->Reset();
}

void Board::ClearSlots()
{
    mSeatedCount = mWaitingCount = 0;
    for (CustomerSlot& slot : mSlots)
        slot.Clear();
    mSeatTimer = 0;
}

int Board::GetModeEarnings() const { return GetMoneyTarget(); }

void Board::AddSalesMoney(int amount)
{
    mSales += amount;
    AddMoney(amount);
}

void Board::ClearEarningsBreakdown() { mPowerupMoney = mSales = mTips = 0; }

void Board::PauseStationSounds()
{
    for (size_t i = 0; i < mTargets.size(); ++i)
        mTargets[i]->PauseSound();
}

} // namespace Kova
