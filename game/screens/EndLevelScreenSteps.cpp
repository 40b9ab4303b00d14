// The end-level screen's result sequence: the steps that count the money
// in, reveal the customers and the stars, bring the badge and its bonus,
// slide the panels and the buttons in and show new trophies; the click that
// skips to the end; and the developer keys that replay it with made-up results.

#include "game/screens/EndLevelScreen.h"

#include "game/app/GameQueries.h"
#include "game/app/MyApp.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/levels/LevelSettings.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/BadgeParticle.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/controls/ButtonWidget.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "OruLib/TextUtil.h"

#include <array>

namespace Kova {

namespace {

/// Pitches of the star sounds, star 1 to 5.
constexpr std::array<float, 5> kStarPitch = {-16.0f, -12.0f, -9.0f, -4.0f, 0.0f};
/// Pitch of the tick that starts each money row.
constexpr float kTickPitch = -16.0f;
/// Updates a tally row and a star take.
constexpr int kRowTicks = 10;
constexpr int kStarTicks = 12;
/// The customers panel fades in over this many updates.
constexpr int kMoodFadeTicks = 20;
/// A badge stays this long before the panels come.
constexpr int kBadgeTicks = 150;
/// The panels and the trophy panel take this long.
constexpr int kSlideTicks = 20;
/// The button row slides in over this many updates.
constexpr int kButtonSlideTicks = 20;
/// Where parked buttons wait.
constexpr int kParkedY = 600;
/// Fewest updates between two badge sounds.
constexpr int kBadgeSoundGap = 5;
/// A skip gives up after this many updates without reaching its end.
constexpr int kSkipLimit = 100000;
/// The key code of F, the developer's fast-forward key.
constexpr int kKeyF = 'F';

} // namespace

void EndLevelScreen::StartTally()
{
    ParkButtons();
    mTrophyButton->SetVisible(false);
    mNewTrophies = mNewTrophiesAtStart = CheckNewTrophies();
    mParticles->Clear();
    mShownTotal = mTotal;
    mBonusShown = mBonusAlpha = 0;
    mBonusRowX = mBonusRowY = -1000.0f;
    PreLayout();
    mApp->ResumeMusic();
    if (mBoard->mPassed)
        SetStep(kStepStart, kRowTicks);
    else
    {
        for (DialogButton* button : {mLeftButton, mMiddleButton, mRightButton})
            mMover->MoveWidget(button, button->mX, mRowY, 0, 0);
        SetStep(kStepFailed, 1);
    }
    MarkDirty();
}

// Cheat mode: four more steps while F is held. The key's state is only read:
// sending a key-down here would leave F held for the board that comes next,
// which would then run at its own fast-forward speed.
void EndLevelScreen::Update()
{
    Step();
    if (IsCheatModeOn() && mApp->mWidgetManager && mApp->mWidgetManager->mKeyDown[kKeyF])
        for (int i = 0; i < 4; ++i)
            Step();
}

int EndLevelScreen::GetIdleUpdates()
{
    if (gRebuildScreens || mStep != kStepDone || mParticles->GetCount() > 0 || !mMover->GetMoves().empty())
        return 0;
    return mSounds->GetIdleUpdates();
}

void EndLevelScreen::Step()
{
    LevelScreen::Update();
    if (!mApp->mHasFocus)
        return;
    Advance();
}

void EndLevelScreen::Advance()
{
    mParticles->Update();
    mSounds->Update();
    mMover->Update();
    if (mParticles->mDirty)
        MarkDirty();
    if (mStep == kStepDone)
        return;
    if (++mStepTicks < mStepLength)
        TickStep();
    else
        EndStep();
}

void EndLevelScreen::FastForward()
{
    gSkippingTally = true;
    for (int guard = 0; guard < kSkipLimit; ++guard)
    {
        if (mStep == kStepDone || (mStep == kStepTrophies && mNewTrophies))
            break;
        const std::array<int, 3> before = {mStep, mSubStep, mStepTicks};
        Advance();
        if (before == std::array<int, 3>{mStep, mSubStep, mStepTicks})
            break;
    }
    gSkippingTally = false;
    MarkDirty();
}

void EndLevelScreen::SetStep(int step, int length)
{
    mSubStep = 0;
    mStepTicks = 0;
    mStepLength = length;
    mStep = step;
    if (step == kStepDone)
    {
        mTrophyButton->SetVisible(true);
        for (DialogButton* button : {mLeftButton, mMiddleButton, mRightButton})
            mMover->MoveWidget(button, button->mX, mRowY, 0, 0);
    }
    if (step == kStepPanels || step == kStepDone)
        mApp->ResumeMusic();
    MarkDirty();
}

void EndLevelScreen::SlideButtonsIn()
{
    for (DialogButton* button : {mLeftButton, mMiddleButton, mRightButton})
        mMover->MoveWidget(button, button->mX, mRowY, kButtonSlideTicks, 0);
}

void EndLevelScreen::ParkButtons()
{
    for (DialogButton* button : {mLeftButton, mMiddleButton, mRightButton})
    {
        mMover->RemoveWidget(button);
        button->Move(button->mX, kParkedY);
    }
}

void EndLevelScreen::PlayTickSound(float pitch)
{
    if (gSkippingTally)
        return;
    SoundRequest request;
    request.mSoundId = SOUND_NEW_MACHINE;
    request.mPitch = pitch;
    mSounds->Play(request);
}

void EndLevelScreen::TickStep()
{
    if (mStep == kStepStars && mStepTicks == 1 && mSubStep >= 2)
    {
        const int star = mSubStep - 1;
        if (star >= 1 && star <= mRating)
            PlayTickSound(kStarPitch[size_t(star - 1)]);
    }
    MarkDirty();
}

void EndLevelScreen::EndStep()
{
    switch (mStep)
    {
    case kStepStart:
        SetStep(kStepTally, kRowTicks);
        PlayTickSound(kTickPitch);
        break;
    case kStepTally: EndTallyRow(); break;
    case kStepStars: EndStarsSubStep(); break;
    case kStepBadge: NextBadgeStep(); break;
    case kStepPanels:
        if (mNewTrophies)
            SetStep(kStepTrophies, 1);
        else
            SetStep(kStepDone, 0);
        break;
    case kStepTrophies:
    case kStepFailed:
        if (mSubStep == 0)
        {
            if (mStep == kStepTrophies && !gSkippingTally)
                PlaySoundWithPitch(SOUND_HAPPY_POWERUP, mPerfect || mGoalReached ? 1.0 : 0.0);
            mSubStep = 1;
            mStepTicks = 0;
            mStepLength = kSlideTicks;
            MarkDirty();
        }
        else
            SetStep(kStepDone, 0);
        break;
    default: SetStep(kStepDone, 0); break;
    }
}

void EndLevelScreen::EndTallyRow()
{
    if (mSubStep == kRowTotal)
    {
        SetStep(kStepStars, kMoodFadeTicks);
        mRevealIndex = 0;
        mRevealRow = -1;
        return;
    }
    if (mSubStep == kRowPayments)
        mSubStep = kRowTips;
    else if (mSubStep == kRowTips && mPowerupMoney != 0)
        mSubStep = kRowPowerups;
    else
        mSubStep = kRowTotal;
    mStepTicks = 0;
    mStepLength = kRowTicks;
    PlayTickSound(kTickPitch);
    MarkDirty();
}

void EndLevelScreen::EndStarsSubStep()
{
    if (mSubStep >= 2 && mSubStep - 1 > mRating)
    {
        FinishStars();
        return;
    }
    mSubStep = mSubStep == 0 ? 2 : mSubStep + 1;
    mStepTicks = 0;
    mStepLength = kStarTicks;
    MarkDirty();
}

void EndLevelScreen::FinishStars()
{
    bool badge = false;
    if (mMode == LEVEL_MODE_RELAX)
        badge = mPerfect;
    else if (mMode != LEVEL_MODE_CHALLENGE)
    {
        if (!mGoalReached)
        {
            SetStep(kStepDone, 0);
            return;
        }
        badge = true;
    }
    if (!badge)
    {
        SlideButtonsIn();
        SetStep(kStepPanels, kSlideTicks);
        return;
    }
    mShownTotal = mTotal;
    mBonusShown = 0;
    mBonusAlpha = 0;
    SetStep(kStepBadge, kBadgeTicks);
    NextBadgeStep();
}

bool EndLevelScreen::ShowsBadge() const
{
    if (mMode == LEVEL_MODE_CHALLENGE)
        return false;
    if (mMode == LEVEL_MODE_RELAX)
        return mPerfect;
    return mGoalReached && (mPerfect || mExpert);
}

void EndLevelScreen::NextBadgeStep()
{
    ++mSubStep;
    mStepTicks = 0;
    mStepLength = kBadgeTicks;
    const int kind = mSubStep == 1 ? (mPerfect ? BadgeParticle::kPerfect : mExpert ? BadgeParticle::kExpert : 0) : 0;
    if (kind == 0)
    {
        SlideButtonsIn();
        SetStep(kStepPanels, kSlideTicks);
        return;
    }
    if (!gSkippingTally)
        mSounds->PlaySound(SOUND_HAPPY_POWERUP, kBadgeSoundGap);
    Particle* old = mParticles->FindParticleOfKind(PARTICLE_MINIBADGE);
    auto* badge = new BadgeParticle(this, kind, mBonus);
    auto* oldBadge = dynamic_cast<BadgeParticle*>(old);
    if (oldBadge && (oldBadge->mBadgeKind == BadgeParticle::kExpertNudged || oldBadge->mBadgeKind == BadgeParticle::kExpert))
    {
        mParticles->AddParticle(new MiniBadgeParticle(*oldBadge));
        badge->mAge = -10;
    }
    mParticles->AddParticle(badge);
}

// --- Input ---

void EndLevelScreen::MouseDown(int /*x*/, int /*y*/, int /*clickCount*/)
{
    if (mStep != kStepDone)
        FastForward();
}

void EndLevelScreen::MouseLeave()
{
    mApp->SetCursor(CURSOR_POINTER);
}

void EndLevelScreen::MouseMove(int /*x*/, int /*y*/) {}

void EndLevelScreen::KeyChar(uint16_t ch)
{
    if (IsCheatModeOn())
        DebugKey(ch);
}

void EndLevelScreen::DebugKey(uint16_t ch)
{
    switch (ch)
    {
    case 'e': FakeResults(true, true, false); break;
    case 'g': FakeResults(false, true, false); break;
    case 'p': FakeResults(true, true, true); break;
    case 'n': FakeResults(false, false, false); break;
    case 'h':
        ChooseHint(true);
        MarkDirty();
        break;
    case 'r': StartTally(); break;
    case 't':
        gDebugPreview = !gDebugPreview;
        StartTally();
        break;
    case 'm':
        mPowerupMoney = mPowerupMoney ? 0 : 100;
        mTotal = mPayments + mTips + mPowerupMoney;
        StartTally();
        break;
    default:
        if (ch >= '0' && ch <= '5')
        {
            mRating = ch - '0';
            StartTally();
        }
        break;
    }
}

void EndLevelScreen::FakeResults(bool expert, bool goal, bool perfect)
{
    for (auto& group : mMoodGroups)
        for (RefHandle<Customer>& customer : group)
            customer->mMood = perfect ? 5 : expert ? 4 + int(RandomNext() % 2) : int(RandomNext() % 6);
    GroupCustomersByMood();
    mExpert = expert;
    mGoalReached = goal;
    mPerfect = perfect;
    const int base = mBoard->GetSettings().mStage * 100;
    mBonus = perfect ? base : expert ? base / 2 : 0;
    StartTally();
}

} // namespace Kova
