// The end-level screen's making, its results, the tip, the progress it
// writes, its buttons and where they lead.

#include "game/screens/EndLevelScreen.h"

#include "game/app/BuildSwitches.h"
#include "game/app/GameQueries.h"
#include "game/app/MyApp.h"
#include "game/app/TozzleProfile.h"
#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/kitchen/TipMeter.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/levels/LevelParser.h"
#include "game/levels/LevelSettings.h"
#include "game/progress/TrophyMgr.h"
#include "game/resources/ResourceIds.h"
#include "game/resources/StringIds.h"
#include "game/screens/EndLevelHints.h"
#include "game/screens/InkFont.h"
#include "game/screens/TrophyDialog.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/fonts/ImageFont.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/controls/ButtonWidget.h"
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"
#include "OruLib/TextUtil.h"

#include <algorithm>

namespace Kova {

bool gSkippingTally = false;

namespace {

/// The second game's last level index plus one: its end leads to the credits.
constexpr int kGameEnd = 120;
/// After every third level a pass leads to the map.
constexpr int kLevelsPerMapVisit = 3;
/// Level limit that counts every choice the player ever made.
constexpr int kAllChoices = 100000;
/// Hover fade of the trophy panel, per update.
constexpr double kTrophyHoverFade = 0.2;

/// Saves the player file. A failed or withheld save is told by the save
/// notices, on the screen and on standard error once per file and run; the
/// profile stays dirty, so the next save of the game writes it.
void SaveProfile(TozzleProfile& profile)
{
    (void)profile.SaveIfDirty();
}

} // namespace

// Copies the finished board's figures, works out the results, then picks the tip, writes progress
// and starts the tally. The order matters: the results read the mood groups, and UpdateProfile
// needs both the results and the bonus already added to the board's earnings.
EndLevelScreen::EndLevelScreen(MyApp* app, Board* board) : LevelScreen(app)
{
    Resize(0, 0, 800, 600);
    mBoard = board;
    // The badge font is changed below, so the screen works on its own duplicates and leaves the
    // shared fonts as they are.
    mTitleFont = FONT_MAINMENU_BUTTON ? FONT_MAINMENU_BUTTON->Duplicate() : nullptr;
    mBadgeFont = FONT_MEDIUM_OUTLINE ? FONT_MEDIUM_OUTLINE->Duplicate() : nullptr;
    if (mBadgeFont)
        mBadgeFont->SetLayerColorMult("outline", Color(0, 0, 0, 0));
    // The small-screen layout writes the bonus a third larger.
    if (auto* imageFont = dynamic_cast<ImageFont*>(mBadgeFont.get()); imageFont && IsSmallScreen())
        imageFont->SetScale(4.0f / 3.0f);
    mInkSmall = MakeInkFont(FONT_SMALL);
    mInkTiny = MakeInkFont(FONT_TINY);
    mInkMedium = MakeInkFont(FONT_MEDIUM);
    mInkLabel = MakeInkFont(FONT_LABEL);

    const LevelSettings& settings = mBoard->GetSettings();
    mMode = settings.mMode;
    // Kept apart from the profile's mPlayLevel, which UpdateProfile moves on after a pass; the tip
    // choice and Retry still need the level that was played.
    mPlayedLevel = mLevel;
    if (mProfile && mProfile->mPlayLevel < 0)
        mProfile->mPlayLevel = mLevel; // the board resolves "the current level" the same way
    mRound = mBoard->mRound;
    mShowDescription = mMode == LEVEL_MODE_ADVENTURE;
    if ((mMode == LEVEL_MODE_CHALLENGE || mMode == LEVEL_MODE_RELAX) && mProfile)
    {
        // The meal the board was loaded with, which rotating meals take from the mode level.
        mMeal = LevelParser::RunMeal(*mProfile);
        mBestScore = mMode == LEVEL_MODE_CHALLENGE ? mProfile->GetChallengeBest(mBoard->mModeLevel)
                                                   : mProfile->GetRelaxMoney(mBoard->mModeLevel);
    }
    RefreshDescription();
    mParticles = std::make_unique<ParticleMgr>();
    mSounds = std::make_unique<SoundMgr>();
    mMover = std::make_unique<WidgetMover>();
    mLeftButton->mId = kMainMenuId;
    mMiddleButton->mId = kMiddleId;
    mRightButton->mId = kContinueId;

    mPayments = mBoard->mSales;
    mTips = mBoard->mTips;
    mPowerupMoney = mBoard->mPowerupMoney;
    mTotal = mPayments + mTips + mPowerupMoney;

    GroupCustomersByMood();
    ComputeResults();

    mTrophyButton = std::make_unique<ButtonWidget>(kTrophyId, this);
    const Rect left = GetLeftPanelRect();
    mTrophyButton->Resize(left.mX, left.mY, left.mWidth, left.mHeight);
    // The button draws nothing itself; it only makes the left panel clickable and supplies the
    // hover fade.
    mTrophyButton->mNoDraw = true;
    mTrophyButton->mHandCursor = true;
    mTrophyButton->mOverAlphaFadeInSpeed = kTrophyHoverFade;
    mTrophyButton->mOverAlphaFadeOutSpeed = kTrophyHoverFade;
    AddChild(mTrophyButton.get());

    // Runs before UpdateProfile so that the advanced tip counter is already in the profile when an
    // Adventure pass saves it.
    ChooseHint(false);
    if (mBoard->mPassed)
        UpdateProfile();
    StartTally();
}

EndLevelScreen::~EndLevelScreen()
{
    // The button belongs to a unique_ptr of this screen, so it has to leave the child list before
    // that pointer frees it.
    RemoveChild(mTrophyButton.get());
    if (mMover)
        for (Widget* button : {static_cast<Widget*>(mLeftButton), static_cast<Widget*>(mMiddleButton),
                               static_cast<Widget*>(mRightButton)})
            mMover->RemoveWidget(button);
}

void EndLevelScreen::DetachedFromManager(WidgetManager* manager)
{
    LevelScreen::DetachedFromManager(manager);
    mApp->ResumeMusic();
    gDebugPreview = false;
}

// --- Results ---

void EndLevelScreen::GroupCustomersByMood()
{
    // Emptying the groups first lets the method run again without listing a customer twice.
    for (auto& group : mMoodGroups)
        group.clear();
    int moodSum = 0;
    mGroupedCount = 0;
    for (const RefHandle<Customer>& customer : mBoard->mDeparted)
    {
        if (!customer)
            continue;
        // The clamped mood serves both as group index and in the sum: a mood of 7 counts as 5, one
        // of -1 as 0.
        const int mood = std::clamp(customer->mMood, 0, 5);
        mMoodGroups[size_t(mood)].push_back(customer);
        moodSum += mood;
        ++mGroupedCount;
    }
    // The cast drops any fraction, so an average of 3.9 counts as 3 and misses the 4 that
    // ComputeResults asks for in the base game.
    mRating = int(AverageMoodRating(moodSum, mGroupedCount));
}

// Relax has its own perfect rule and Challenge gets no marks or bonus here; the remaining modes
// are measured against the goal, then for expert and perfect.
void EndLevelScreen::ComputeResults()
{
    mGoalReached = mExpert = mPerfect = false;
    mBonus = 0;
    if (mMode == LEVEL_MODE_RELAX)
    {
        ApplyRelaxPerfect();
        return;
    }
    if (mMode == LEVEL_MODE_CHALLENGE)
        return;
    // The goal is compared with the money from play alone; the bonus is added later and cannot
    // lift a level over its goal.
    mGoalReached = mTotal >= mBoard->mGoalMoney;
    // In the second game expert means that nobody left with a mood below 4. The base game asks for
    // an average of at least 4 and nobody at mood 0, so a single customer at mood 1 can still be
    // made up for.
    if (mProfile && mProfile->mCurGame != 0)
        mExpert = std::all_of(mMoodGroups.begin(), mMoodGroups.begin() + 4, [](const auto& g) { return g.empty(); });
    else
        mExpert = mRating >= 4 && mMoodGroups[0].empty();
    // Compared with the board's full customer count, not with those grouped, so a customer missing
    // from the groups prevents a perfect result.
    mPerfect = int(mMoodGroups[5].size()) == mBoard->mCustomerCount;
    ApplyBonus();
}

void EndLevelScreen::ApplyBonus()
{
    const int base = mBoard->GetSettings().mStage * 100;
    // The bonuses do not add up, and perfect wins over expert: stage 3 gives 300 for perfect, 150
    // for expert only and 0 otherwise.
    mBonus = mPerfect ? base : mExpert ? base / 2 : 0;
    mBoard->mEarnings += mBonus;
}

void EndLevelScreen::ApplyRelaxPerfect()
{
    // With no departed customers both sizes are 0, which counts as perfect. An empty handle in
    // mDeparted is in no mood group and so prevents it.
    mPerfect = mMoodGroups[5].size() == mBoard->mDeparted.size();
    if (!mPerfect)
        return;
    // A perfect Relax round pays its takings a second time: 250 earned brings a bonus of 250.
    mBonus = mTotal;
    mBoard->AddMoney(mTotal);
    // The constructor read this value before the bonus was paid, so it is fetched again.
    if (mProfile)
        mBestScore = mProfile->GetRelaxMoney(mBoard->mModeLevel);
}

void EndLevelScreen::ChooseHint(bool again)
{
    if (!mProfile)
        return;
    HintContext context;
    context.mMode = mMode;
    context.mGame = mProfile->mCurGame;
    context.mPlayedLevel = mPlayedLevel;
    context.mSpecialDraw = mBoard->GetSettings().mSpecialDraw;
    TozzleProfile* profile = mProfile;
    context.mChoiceChosen = [profile](const std::string& key) {
        const int index = gItemChoiceMgr.FindChoiceIndex(key);
        // A negative index means the key names no known choice; it counts as not chosen and the
        // tip is passed over.
        return index >= 0 && gItemChoiceMgr.IsChoiceChosen(index, *profile, kAllChoices);
    };
    const HintChoice choice = ChooseEndLevelHint(
        mProfile->mEndLevelHint, !again, context,
        [](int i) { return GameStrings::GetParam(StringId::Hint(i), "req"); });
    mHintIndex = choice.mHint;
    if (choice.mCounterKept)
        return;
    // Points at the tip after the one shown, so the next search starts there. After tip 21 this
    // stores 22, which ChooseEndLevelHint turns back into 0.
    mProfile->mEndLevelHint = choice.mHint + 1;
    mProfile->mDirty = true;
}

// Called only for a passed board. Challenge writes nothing here and Relax only records its
// session; the other modes go on to the tip carry-over and the save.
void EndLevelScreen::UpdateProfile()
{
    if (!mProfile || mMode == LEVEL_MODE_CHALLENGE)
        return;
    if (mMode == LEVEL_MODE_RELAX)
    {
        mProfile->AddRelaxSession(mBoard->mModeLevel, mBoard->mRoundTicks);
        return;
    }
    TozzleProfile& profile = *mProfile;
    if (mMode == LEVEL_MODE_ADVENTURE)
    {
        const int level = profile.mPlayLevel;
        profile.SetLevelRating(level, AverageMoodRating(mBoard->mMoodSum, mBoard->mCustomerCount));
        // The expert mark is only ever set here, so a weaker replay does not take it away.
        if (mExpert)
            profile.SetLevelExpert(level);
        // mEarnings already contains the bonus from ApplyBonus.
        mScoreGain = profile.SetLevelScore(level, mBoard->mEarnings);
        profile.mPlayLevel = level + 1;
        // Only a pass beyond the furthest level raises it: with the current level at 12, replaying
        // level 5 sets mPlayLevel to 6 and leaves 12 alone.
        if (profile.mPlayLevel > profile.GetCurrentLevel())
        {
            mNewLevelReached = true;
            profile.SetCurrentLevel(profile.mPlayLevel);
        }
    }
    // In Adventure mPlayLevel has already moved on, so a full tip meter is credited to the
    // following level.
    if (mBoard->mTipMeter && mBoard->mTipMeter->GetFill() >= 1.0f)
        profile.SetTipCarryLevel(profile.mPlayLevel);
    if (mMode == LEVEL_MODE_ADVENTURE)
        mApp->AddAdventureScore(profile);
    SaveProfile(profile);
    // A story page is due only when a stage boundary is reached for the first time; replaying the
    // last level of a stage does not bring it up again.
    if (mMode != LEVEL_MODE_ADVENTURE || !mNewLevelReached || profile.mPlayLevel % kStageLevels != 0)
        return;
    if (profile.mCurGame == 0)
    {
        mStoryPage = profile.mPlayLevel / kStageLevels;
        profile.SetStoryPending(true);
        // The pending flag was set after the save above, so it needs a save of its own.
        SaveProfile(profile);
    }
    else if (profile.mPlayLevel == kGameEnd)
        mStoryPage = profile.mPlayLevel / kStageLevels;
}

bool EndLevelScreen::CheckNewTrophies()
{
    if (!mProfile || !mApp->mTrophyMgr)
        return false;
    // A Challenge run is checked for trophies when it ends in a loss, the other modes when the
    // board is passed.
    const bool lostChallenge = mMode == LEVEL_MODE_CHALLENGE && !mBoard->mPassed;
    const bool passedOther = mMode != LEVEL_MODE_CHALLENGE && mBoard->mPassed;
    if (!lostChallenge && !passedOther)
        return false;
    mApp->mTrophyMgr->CheckTrophies(mProfile, mMode);
    if (gDebugPreview)
        mApp->mTrophyMgr->QueueSampleTrophies();
    return !mApp->mTrophyMgr->GetNewlyEarned().empty();
}

// --- Buttons ---

void EndLevelScreen::LayoutButtons()
{
    mLeftButton->mLabel = GameStrings::Get(StringId::kEndMainMenu);
    const bool mode = mMode == LEVEL_MODE_CHALLENGE || mMode == LEVEL_MODE_RELAX;
    mMiddleButton->mLabel = GameStrings::Get(mode ? StringId::kEndModes : StringId::kEndMap);
    // The modes go by the board's pass flag, the levels by the goal reached in ComputeResults.
    const bool onward = mode ? mBoard->mPassed : mGoalReached;
    const int onwardLabel =
        mode ? StringId::kEndNextRound : (ContinueLeadsToMap() ? StringId::kEndNextOnMap : StringId::kEndNextLevel);
    mRightButton->mLabel = GameStrings::Get(onward ? onwardLabel : StringId::kEndRetry);
    // With a story page waiting, the middle button is the only way on; ButtonActivated uses
    // mStoryPage to lead to the story or, in the second game, to the credits.
    if (mStoryPage >= 0)
    {
        mLeftButton->SetVisible(false);
        mRightButton->SetVisible(false);
        mMiddleButton->mLabel = GameStrings::Get(StringId::kEndStory);
    }
    LevelScreen::LayoutButtons();
    // The row's height is taken once, from the first layout, before ParkButtons is called.
    if (mRowY < 0)
        mRowY = mLeftButton->mY;
    if (mStep != kStepFailed && mStep != kStepDone)
        ParkButtons();
}

void EndLevelScreen::ButtonActivated(int id)
{
    switch (id)
    {
    case kContinueId: Continue(); break;
    case kMainMenuId: mApp->GoToMainMenu(); break;
    case kMiddleId:
        if (mMode == LEVEL_MODE_CHALLENGE || mMode == LEVEL_MODE_RELAX)
            mApp->GoToModeScreen(mMode == LEVEL_MODE_CHALLENGE);
        else if (mMode != LEVEL_MODE_ADVENTURE)
            break;
        else if (mStoryPage < 0)
            mApp->GoToMapOrStory(false, -1);
        else if (mProfile && mProfile->mCurGame != 0)
            mApp->GoToCredits(false, false);
        else
            [[maybe_unused]] bool shown = mApp->GoToStory(mStoryPage, false);
        break;
    case kRetryId:
        // Undoes the step forward that UpdateProfile may have made, so that the played level is
        // current again.
        if (mProfile)
            mProfile->mPlayLevel = mPlayedLevel;
        mApp->GoToBoard(nullptr);
        break;
    case kTrophyId:
        if (mNewTrophies)
            ShowTrophyDialog(mTrophyButton->mX + mTrophyButton->mWidth / 2, mTrophyButton->mY + mTrophyButton->mHeight / 2);
        else
        {
            static const int* const kBeeps[] = {&SOUND_TOZZLEBOT_BEEP, &SOUND_TOZZLEBOT_BEEP2, &SOUND_TOZZLEBOT_BEEP3};
            PlayGameSound(*kBeeps[RandomNext() % 3]);
        }
        break;
    default: break;
    }
}

void EndLevelScreen::DialogButtonActivated(int dialogId, int /*buttonId*/)
{
    mApp->KillDialog(dialogId);
}

bool EndLevelScreen::ContinueLeadsToMap() const
{
    // mPlayLevel is already the next level after a pass: finishing index 2 makes it 3, and 3 % 3
    // == 0 leads to the map. LayoutButtons asks the same question, so label and target agree.
    return mMode == LEVEL_MODE_ADVENTURE && mBoard->mPassed && mProfile &&
           mProfile->mPlayLevel % kLevelsPerMapVisit == 0;
}

void EndLevelScreen::Continue()
{
    TozzleProfile* profile = mProfile;
    if (!profile)
        return;
    switch (mMode)
    {
    case LEVEL_MODE_ADVENTURE:
        if (ContinueLeadsToMap())
            mApp->GoToMapOrStory(false, 0);
        else
            mApp->GoToLevelStart();
        break;
    case LEVEL_MODE_CHALLENGE:
        if (!mBoard->mPassed)
        {
            // A lost Challenge starts over: the session's figures are cleared before a new board
            // is requested.
            profile->ClearSessionStats();
            mApp->GoToBoard(nullptr);
            break;
        }
        ContinueRound(true);
        break;
    case LEVEL_MODE_RELAX: ContinueRound(false); break;
    default:
    {
        LevelSettings settings;
        LevelParser* parser = mApp->GetLevelParser();
        // mPlayLevel is kept only if the parser finds a Test level there; otherwise the level just
        // played is used again.
        if (!parser || !parser->GetLevelSettingsAt(profile->mPlayLevel, settings) ||
            settings.mMode != LEVEL_MODE_TEST)
            profile->mPlayLevel = mBoard->GetSettings().mLevelIndex;
        mApp->GoToBoard(nullptr);
        break;
    }
    }
}

// Goes on to the next round of a mode. mProfile must not be null, which Continue has checked.
void EndLevelScreen::ContinueRound(bool challenge)
{
    if (mProfile->mModeMeal == 3)
    {
        // The round is raised before the session is saved, so that the profile holds the new round
        // when the next board is requested.
        ++mBoard->mRound;
        mBoard->SaveSessionToProfile();
        mApp->GoToBoard(nullptr);
        return;
    }
    // Ownership is given up before the same board is handed on, since it continues in the next
    // round.
    mOwnsBoard = false;
    Board* board = mBoard;
    if (challenge)
        board->StartNextChallengeRound();
    else
        board->StartNextRelaxRound();
    mApp->GoToBoard(board);
}

void EndLevelScreen::ShowTrophyDialog(int x, int y)
{
    mTrophyDialogShown = true;
    auto* dialog = new TrophyDialog(mProfile ? mProfile->mCurGame : 0, 0, mApp->mTrophyMgr.get(), -1, -1);
    dialog->mDialogListener = this;
    dialog->Move((mWidth - dialog->mWidth) / 2, (mHeight - dialog->mHeight) / 2);
    mApp->AddDialog(dialog);
    mApp->mWidgetManager->SetFocus(dialog);
    // The point (0, 0) stands for "no origin" and makes the dialog slide in; any other point
    // becomes the centre it zooms from, such as the middle of the trophy panel.
    if (x == 0 && y == 0)
    {
        dialog->SlideInFromTop();
        return;
    }
    PlayGameSound(SOUND_RIGHTCLICK_COMPLETE);
    dialog->mZoomCenter = FPoint(float(x), float(y));
    dialog->ZoomIn();
}

} // namespace Kova
