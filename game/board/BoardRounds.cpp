// Challenge and Relax rounds. A Challenge round lasts 6000 ticks and gets
// harder by the level's Challenge settings; a Relax round serves 20
// customers. Between rounds the end-level screen either starts the next round
// on this board or, when the meals rotate, keeps the running session in the
// profile and builds a fresh board, which restores it.

#include "game/board/Board.h"

#include "game/app/TozzleProfile.h"
#include "game/board/BoardHost.h"
#include "game/board/ChallengeSettings.h"
#include "game/board/KitchenStations.h"
#include "game/levels/LevelSettings.h"
#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/widgets/dialogs/Dialog.h"
#include "KovaAppFramework/widgets/WidgetManager.h"

#include <algorithm>
#include <climits>

namespace Kova {

namespace {

constexpr int kChallengeRoundTicks = 6000;
constexpr int kModeIntroDialogId = 13;
constexpr int kSessionSlots = 4;

// A saved countdown resumes lengthened by the round's start delay.
int Lengthen(int ticks, int delay)
{
    // Zero or less means the countdown is not running and is returned as it is, so a delay can't
    // revive an effect that has ended. The sum is made in 64 bits and capped at INT_MAX.
    return ticks > 0 ? static_cast<int>(std::min<int64_t>(static_cast<int64_t>(ticks) + delay, INT_MAX)) : ticks;
}

} // namespace

void Board::ApplyChallengeSettings()
{
    if (mSettings->mMode != LEVEL_MODE_CHALLENGE)
        return;
    ChallengeValues values;
    // Seat delay and speed start from their current values, so what one round sets carries into
    // the next; the slot count starts from the level settings each time. All three are used
    // afterwards even when the text is reported as invalid.
    values.mSeatDelay = gSeatDelay;
    values.mSlots = mSettings->mCustomerSlots;
    values.mSpeedFactor = mSpeedFactor;
    std::string badRest;
    const bool valid = ApplyChallengeText(mSettings->mLevelBalance, mRound, values, &badRest);
    gSeatDelay = values.mSeatDelay;
    mSpeedFactor = values.mSpeedFactor;
    if (!valid && mApp)
        mApp->Popup(DualString(("Warning: Invalid challenge settings: " + badRest).c_str()), false);
    SetupCustomerSlots(values.mSlots);
}

// --- The session in the profile ---

void Board::SaveSessionToProfile()
{
    if (!mProfile)
        return;
    TozzleProfile& p = *mProfile;
    p.mRunRound = mRound;
    p.mRunEarnings = mEarnings;
    p.mRunTipFull = mTipMeter && mTipMeter->GetFill() >= 1.0f;
    p.mRunTipFill = mTipMeter ? mTipMeter->GetFill() : 0.0f;
    p.mRunServed = mServed;
    // -1 records that there was no tray, which keeps it apart from an empty tray: the restore
    // skips negatives but does set a count of 0.
    p.mRunTreatTray = mTreatTray ? mTreatTray->GetTreatCount() : -1;
    const size_t slots = std::min<size_t>(mSlots.size(), kSessionSlots);
    for (size_t i = 0; i < slots; ++i) {
        p.mRunSlotA[i] = mSlots[i].mClosedElapsed;
        p.mRunSlotB[i] = mSlots[i].mClosedTicks;
    }
    p.mRunPowerupTicks = mAllHappyTimer;
    p.mRunSpeedTicks = mSpeedTimer;
}

void Board::RestoreSessionFromProfile()
{
    if (!mProfile)
        return;
    const TozzleProfile& p = *mProfile;
    int delay = 0;
    // Outside Challenge the round, earnings and served count stay as the board has them, and delay
    // stays 0, so countdowns resume unlengthened.
    if (mSettings->mMode == LEVEL_MODE_CHALLENGE) {
        mRound = p.mRunRound;
        mEarnings = p.mRunEarnings;
        mServed = p.mRunServed;
        delay = mSettings->mInitCustomerDelay;
    }
    if (mTipMeter) {
        if (p.mRunTipFull)
            mTipMeter->FillUp(true);
        else if (p.mRunTipFill > 0.0f)
            mTipMeter->SetFill(p.mRunTipFill);
    }
    if (mTreatTray && p.mRunTreatTray >= 0)
        mTreatTray->SetTreatCount(p.mRunTreatTray);
    const size_t slots = std::min<size_t>(mSlots.size(), kSessionSlots);
    for (size_t i = 0; i < slots; ++i) {
        mSlots[i].mClosedElapsed = p.mRunSlotA[i];
        // Only the total grows, not the elapsed part, so the time left gains the whole delay: 200
        // of 500 ticks with a delay of 300 becomes 200 of 800, leaving 600 instead of 300.
        mSlots[i].mClosedTicks = Lengthen(p.mRunSlotB[i], delay);
    }
    mAllHappyTimer = Lengthen(p.mRunPowerupTicks, delay);
    if (p.mRunSpeedTicks > 0) {
        // The timer alone does not reach the targets, so the boost is switched on for them here as
        // well.
        SetSpeedBoost(true);
        mSpeedTimer = Lengthen(p.mRunSpeedTicks, delay);
    }
}

// --- Rounds ---

void Board::StartNextChallengeRound()
{
    mDeparted.clear();
    mSales = mTips = mPowerupMoney = 0;
    mRoundTimer = kChallengeRoundTicks;
    // The round must advance before ApplyChallengeSettings, which reads mRound to pick the new
    // round's values. mEarnings is not reset, as it runs on across rounds.
    ++mRound;
    if (mProfile) {
        ++mProfile->mRunRound;
        mProfile->mRunEarnings = mEarnings;
    }
    ApplyChallengeSettings();
    mRunning = true;
    mSeatTimer = mSettings->mInitCustomerDelay;
}

void Board::StartNextRelaxRound()
{
    AddLevelStartMarker();
    mDeparted.clear();
    mRoundEarnings = mRoundServed = mRoundTicks = mShownMoney = mMoodSum = 0;
    mPowerupMoney = mSales = mTips = 0;
    ++mRound;
    if (mProfile)
        ++mProfile->mRunRound;
    SetupCustomerSlots(static_cast<int>(mSlots.size()));
    mRunning = true;
    mSeatTimer = 10;
}

void Board::IncreaseChallenge()
{
    int slots = static_cast<int>(mSlots.size());
    // With three slots, speed goes 1.0, 0.6, 0.2, and the next step falls below 0.1, so a fourth
    // slot opens and speed returns to 1.0. With four it goes 0.75, 0.5, 0.25, then stays at 0.1
    // while each further call takes 50 off the seat delay, down to 100.
    mSpeedFactor -= slots == 3 ? 0.4f : 0.25f;
    if (mSpeedFactor < 0.1f) {
        if (slots == 3) {
            mSpeedFactor = 1.0f;
            slots = 4;
        } else {
            mSpeedFactor = 0.1f;
            gSeatDelay = std::max(100, gSeatDelay - 50);
        }
    }
    SetupCustomerSlots(slots);
}

void Board::OnRoundDialogClosed(bool next)
{
    if (mApp) {
        mApp->KillDialog(1);
        mApp->KillDialog(18);
    }
    // The Challenge path relies on this reset, since StartNextChallengeRound does not clear these
    // counters itself.
    mRoundEarnings = mRoundServed = mRoundTicks = 0;
    switch (mSettings->mMode) {
    case LEVEL_MODE_RELAX:
        if (next)
            StartNextRelaxRound();
        else
            mHost->LeaveBoardForModeScreen(false);
        return;
    case LEVEL_MODE_CHALLENGE:
        // Here the result decides, not the button: next is read only in Relax.
        if (mPassed)
            StartNextChallengeRound();
        else
            mHost->LeaveBoardForModeScreen(true);
        return;
    default:
        if (mSettings->mMode == LEVEL_MODE_ADVENTURE && mPassed) {
            mHost->LeaveBoardForMap();
            return;
        }
        StartLevel();
        if (mManager)
            mManager->SetFocus(this);
    }
}

// --- Mode introduction ---

void Board::ShowModeIntro()
{
    if (!mProfile || mProfile->mRunIntroShown)
        return;
    // Set before the dialog is made, so if the host returns none, the intro is not tried again
    // while the flag stands.
    mProfile->mRunIntroShown = true;
    Dialog* dialog = mHost->MakeModeIntroDialog(*mSettings);
    if (!dialog)
        return;
    dialog->mDialogListener = this;
    const int space = mHeight - dialog->mHeight;
    const int limit = mSettings->mMode == LEVEL_MODE_CHALLENGE ? 20 : 100;
    // Centred vertically, but no lower than the limit: 300 spare pixels give 20 in Challenge and
    // 100 elsewhere. A dialog taller than the board is held at the top edge.
    dialog->Move((mWidth - dialog->mWidth) / 2, space < -1 ? 0 : std::min(limit, space / 2));
    mHost->SlideInDialog(dialog);
    if (mApp)
        mApp->AddDialog(kModeIntroDialogId, dialog);
    else
        delete dialog;
}

} // namespace Kova
