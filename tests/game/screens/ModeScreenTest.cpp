// The Challenge and Relax screen on the real game headless: which levels
// are open, a Challenge box and a Relax choice starting a round on the
// board, the choices remembered, damaged profile values, the radio columns,
// the developer keys, the mode introduction and its buttons, idle repaints
// and screenshots of both modes and both introductions.

#include "game/screens/ModeScreen.h"
#include "KovaAppFramework/widgets/controls/SimpleCheckbox.h"
#include "KovaAppFramework/widgets/controls/SimpleLabelButton.h"
#include "OruLib/TextUtil.h"
#include "game/app/GameQueries.h"
#include "game/board/Board.h"
#include "game/levels/LevelParser.h"
#include "game/levels/LevelSettings.h"
#include "game/progress/TrophyMgr.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/ModeIntroDialog.h"
#include "tests/game/app/MenuTestSupport.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/kova/graphics/GoldenPicture.h"

#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace {

using namespace Kova;
using KovaTest::MenuFixture;
using KovaTest::RunUpdates;

using KovaTest::kTransition;
/// A highest level in stage 4 (levels 45..59): mode levels 0..2 open.
constexpr int kStageFourLevel = 50;
using KovaTest::kStageFiveLevel;

// Builds the path of a golden picture under the test directory. The OpenGL test holds its drawing
// against the same "mode_challenge" and "mode_relax" files, so replacing either picture affects
// both tests.
std::string Golden(const std::string& name)
{
    return std::string(KOVA_TEST_DIR) + "/game/screens/golden/" + name + ".png";
}

// Starts from the menu and reaches the mode screen in one of two ways: Open() calls the app
// directly, while Click() on a menu button goes through the player's route. The lookups read the
// app afresh on each call, so a screen, board or dialog is fetched again after a change of screen
// instead of being kept.
class ModeScreenTest : public MenuFixture {
protected:
    /// The game with a player at the level, the menu's intro over; false
    /// when the build made no game data.
    bool Begin(int level, const std::function<void(TozzleProfile&)>& prepare = nullptr)
    {
        StartGame(level, false, prepare);
        if (!mApp)
            return false;
        // The intro has to be over before the menu can be used, so tests that click its buttons
        // can do so straight after Begin() returns true.
        FinishIntro();
        return true;
    }
    ModeScreen* Open(bool challenge)
    {
        // The switch runs through a transition, so the updates come before the lookup. The result
        // is null when no mode screen is up, which is why callers assert on it before use.
        mApp->GoToModeScreen(challenge);
        EXPECT_TRUE(RunUpdates(*mApp, kTransition));
        return Screen();
    }
    ModeScreen* Screen() const { return dynamic_cast<ModeScreen*>(mApp->mModeScreen); }
    Board* GetBoard() const { return dynamic_cast<Board*>(mApp->mBoard); }
    ModeIntroDialog* Intro() const { return dynamic_cast<ModeIntroDialog*>(mApp->GetDialog(ModeIntroDialog::kId)); }
    void Click(Widget* widget)
    {
        // Unlike the plain KovaTest::ClickWidget, this also runs a whole transition afterwards. It
        // suits buttons that lead to another screen; radios and the checkbox stay on the same one
        // and use the plain click.
        KovaTest::ClickWidget(*mApp, widget);
        ASSERT_TRUE(RunUpdates(*mApp, kTransition));
    }
    LevelParser& Parser() const { return *mApp->mGameParser; }
    int FirstOfStage(int stage) const { return Parser().GetStageFirstLevel(stage); }
    /// The screen against its golden picture, exactly.
    void ExpectScreen(const std::string& name)
    {
        auto shot = KovaTest::Screenshot(*mApp);
        KovaTest::ExpectMatchesGoldenPng(shot->GetBits(), shot->mWidth, shot->mHeight, Golden(name));
    }
    /// Closes every dialog and the board's introduction.
    void CloseDialogs()
    {
        // Takes begin() anew on each pass because killing a dialog changes the map, so no iterator
        // is held across the call.
        while (!mApp->mDialogMap.empty())
            mApp->KillDialog(mApp->mDialogMap.begin()->first);
    }
};

TEST_F(ModeScreenTest, ModeLevelsOpenStageByStage)
{
    if (!Begin(0))
        return;
    struct Case {
        int mStage; // of the highest level reached; 0: the finished game (level 120)
        int mWant;
    };
    // Reaching stage S opens mode levels up to S - 2: stage 1 gives -1, meaning none, and stage 4
    // gives 2, meaning levels 0, 1 and 2. The finished game opens the last one, 7.
    const Case cases[] = {{1, -1}, {2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {7, 5}, {8, 6}, {0, 7}};
    for (const Case& c : cases) {
        // A level inside the stage; stage 4 begins at 45, so this gives 52. The second check below
        // uses 45 itself and wants the same answer, so only the stage counts, not how far into it
        // the player is.
        const int level = c.mStage ? FirstOfStage(c.mStage) + 7 : 120;
        EXPECT_EQ(GetMaxOpenModeLevel(Parser(), level), c.mWant) << "stage " << c.mStage;
        if (c.mStage) {
            EXPECT_EQ(GetMaxOpenModeLevel(Parser(), FirstOfStage(c.mStage)), c.mWant) << "first of " << c.mStage;
        }
    }
}

TEST_F(ModeScreenTest, EachModeHasTheEightLevelsFromItsStagesFirst)
{
    if (!Begin(0))
        return;
    // Stage 12 holds the Challenge levels and stage 13 the Relax ones. Slot i must point to the
    // parser's own settings for the stage's first level plus i.
    for (int stage : {12, 13}) {
        ModeScreen* screen = Open(stage == 12);
        ASSERT_NE(screen, nullptr);
        for (int i = 0; i < ModeScreen::kLevelCount; ++i)
            EXPECT_EQ(screen->mLevels[size_t(i)], Parser().GetLevel(FirstOfStage(stage) + i)) << stage << " " << i;
    }
}

// Each box's title keeps clear of the box's red frame: in every row of the
// title, the box's light inside shows between the frame and the title's
// black rim on both sides. The longest names are set tighter by their
// "spacing" for it (in the plain font two of them ran into the frame).
TEST_F(ModeScreenTest, EveryBoxTitleKeepsClearOfItsFrame)
{
    // Level 120 opens all eight boxes, so the scan below has a title to find in each; the check of
    // mMaxOpenLevel makes sure of it.
    if (!Begin(120))
        return;
    ModeScreen* screen = Open(true);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->mMaxOpenLevel, ModeScreen::kLevelCount - 1);
    ASSERT_NE(screen->mBoxTitleFont, nullptr);
    auto shot = KovaTest::Screenshot(*mApp);
    const auto at = [&](int x, int y) { return shot->GetBits()[y * shot->mWidth + x]; };
    // The two tests leave a gap between them on purpose: a red frame pixel such as (200, 30, 30)
    // is neither light nor black, so the scan passes over the frame without counting it as inside
    // or as rim.
    const auto light = [](uint32_t p) { return ((p >> 16) & 255) > 200 && ((p >> 8) & 255) > 200 && (p & 255) > 170; };
    const auto black = [](uint32_t p) { return ((p >> 16) & 255) < 80 && ((p >> 8) & 255) < 80 && (p & 255) < 80; };
    const int ascent = screen->mBoxTitleFont->GetAscent();
    for (int i = 0; i < ModeScreen::kLevelCount; ++i) {
        const Rect box = ModeScreen::GetBoxRect(i);
        // The title's baseline lies one ascent plus 14 pixels below the top of the box, so the
        // rows scanned run from box.mY + 14 to just above the baseline. Moving the title in the
        // screen's drawing means changing the 14 here too.
        const int baseline = box.mY + ascent + 14;
        int rows = 0;
        for (int y = baseline - ascent; y < baseline; ++y) {
            // From each side inwards: the inside must show before the rim does.
            for (int side : {1, -1}) {
                // The sign is also the step: from the left edge the scan goes right, from the
                // right edge it goes left. Each side covers at most half the width, so neither
                // runs on into the other's part.
                const int start = side > 0 ? box.mX : box.mX + box.mWidth - 1;
                bool inside = false;
                for (int n = 0; n < box.mWidth / 2; ++n) {
                    const uint32_t p = at(start + side * n, y);
                    if (light(p))
                        inside = true;
                    if (black(p)) {
                        // The first black pixel decides the row's side. If no light pixel came
                        // before it, the rim touches the frame and the check fails. A row without
                        // black, above a low letter for example, checks nothing.
                        EXPECT_TRUE(inside) << "box " << i << " row " << y << (side > 0 ? " left" : " right");
                        ++rows;
                        break;
                    }
                }
            }
        }
        // Without this a box with no title would pass, since no black pixel means no check was
        // made. Each row can add up to two, one for each side.
        EXPECT_GT(rows, 0) << "box " << i << ": the title is drawn";
    }
}

TEST_F(ModeScreenTest, ChallengeBoxStartsTheLevelWithRotatingMealsAndTheIntroduction)
{
    if (!Begin(kStageFourLevel, [](TozzleProfile& p) {
            p.mModeMeal = 1; // remembered Relax choices must not leak into Challenge
            p.mModeOption = true;
            p.mModeLevel = 2;
        }))
        return;
    Click(KovaTest::Menu(*mApp)->GetButton(MainMenu::kChallenge));
    ModeScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->mMode);
    EXPECT_EQ(screen->mMaxOpenLevel, 2);
    // A locked Challenge level has no button at all, so its entry is null; the Relax column
    // instead keeps all its radios and disables the locked ones.
    for (int i = 0; i < ModeScreen::kLevelCount; ++i)
        EXPECT_EQ(screen->mLevelButtons[size_t(i)] != nullptr, i <= 2) << i;
    EXPECT_FALSE(screen->mStartButton->mVisible);
    EXPECT_FALSE(screen->mOptionCheckbox->mVisible);

    Click(screen->mLevelButtons[0].get());
    // The mRun values describe the round being started, the mMode values the remembered Relax
    // choices. Challenge sets the first group with meal 3 and the option off, and must leave the
    // second as prepared.
    EXPECT_EQ(mProfile->mRunModeLevel, 0);
    EXPECT_EQ(mProfile->mRunModeMeal, 3);
    EXPECT_FALSE(mProfile->mRunModeOption);
    EXPECT_EQ(mProfile->mModeMeal, 1) << "the Relax choice stays";
    EXPECT_TRUE(mProfile->mModeOption);
    EXPECT_EQ(mProfile->mPlayLevel, FirstOfStage(12));
    Board* board = GetBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetLevelMode(), LEVEL_MODE_CHALLENGE);
    EXPECT_EQ(board->mSettings->mLevelBalance, Parser().GetLevel(FirstOfStage(12))->mLevelBalance);
    EXPECT_FALSE(board->mSettings->mPruneByLayout) << "option off";
    // Meal 3 takes the layout from the mode level modulo 3: level 0 gets breakfast, and level 2,
    // started further down, gets dinner.
    EXPECT_EQ(board->mSettings->mLayoutFile, board->mSettings->mLayoutFileBreakfast) << "rotating: level 0";

    ModeIntroDialog* intro = Intro();
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->mIsChallenge);
    EXPECT_TRUE(mProfile->mRunIntroShown);
    EXPECT_EQ(intro->mProfile, mProfile);
    // The mode level index is kept within 0..7; the board's -1 counts as 0.
    for (const auto& [index, kept] : {std::pair{-1, 0}, std::pair{0, 0}, std::pair{5, 5}, std::pair{12, 7}}) {
        // Built only to read the index it keeps; it is never added to the app, so the introduction
        // already up is undisturbed.
        const ModeIntroDialog dialog(*board->mSettings, index);
        EXPECT_EQ(dialog.mIndex, kept) << index;
    }
    EXPECT_NE(intro->mTitle.ToUtf8().find("Diner Derby"), std::string::npos);

    // The next board of the same session comes without it.
    CloseDialogs();
    // Goes to the board directly, without the mode screen, so the session and its mRunIntroShown
    // flag carry on and the introduction does not come a second time.
    mApp->GoToBoard(nullptr);
    ASSERT_TRUE(RunUpdates(*mApp, kTransition));
    ASSERT_NE(GetBoard(), nullptr);
    EXPECT_EQ(Intro(), nullptr);
    // A new start from the mode screen begins a new session.
    Click(Open(true)->mLevelButtons[2].get());
    ASSERT_NE(Intro(), nullptr);
    EXPECT_EQ(mProfile->mPlayLevel, FirstOfStage(12) + 2);
    EXPECT_EQ(GetBoard()->mSettings->mLayoutFile, GetBoard()->mSettings->mLayoutFileDinner) << "rotating: 2 mod 3";
}

TEST_F(ModeScreenTest, RelaxStartsTheChosenLevelMealAndOptionAndRemembersThem)
{
    if (!Begin(kStageFourLevel, [](TozzleProfile& p) { p.mRelaxSessions[0] = 4; }))
        return;
    Click(KovaTest::Menu(*mApp)->GetButton(MainMenu::kRelax));
    ModeScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->mMode);
    // Stage 4 opens levels 0 to 2, so radios 3 to 7 must be disabled.
    for (int i = 0; i < ModeScreen::kLevelCount; ++i)
        EXPECT_EQ(screen->mLevelRadios[size_t(i)]->mDisabled, i > 2) << i;
    // These three clicks only change choices on the screen. The Start click leaves it, so the old
    // screen pointer is not used again until Open() returns a new one.
    KovaTest::ClickWidget(*mApp, screen->mLevelRadios[2].get());
    KovaTest::ClickWidget(*mApp, screen->mMealRadios[1].get());
    KovaTest::ClickWidget(*mApp, screen->mOptionCheckbox.get());
    Click(screen->mStartButton.get());

    EXPECT_EQ(mProfile->mModeLevel, 2);
    EXPECT_EQ(mProfile->mModeMeal, 1);
    EXPECT_TRUE(mProfile->mModeOption);
    EXPECT_EQ(mProfile->mRunModeLevel, 2);
    EXPECT_EQ(mProfile->mRunModeMeal, 1);
    EXPECT_TRUE(mProfile->mRunModeOption);
    // The 4 prepared in mRelaxSessions[0] must come through as the round, although the chosen mode
    // level is 2.
    EXPECT_EQ(mProfile->mRunRound, 4);
    EXPECT_EQ(mProfile->mPlayLevel, FirstOfStage(13) + 2);
    Board* board = GetBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetLevelMode(), LEVEL_MODE_RELAX);
    EXPECT_TRUE(board->mSettings->mPruneByLayout) << "\"All\" defined";
    // Meal 1 is a fixed choice and gives lunch, whatever the level; rotation would have given
    // dinner for level 2.
    EXPECT_EQ(board->mSettings->mLayoutFile, board->mSettings->mLayoutFileLunch);
    ModeIntroDialog* intro = Intro();
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(intro->mIsChallenge);

    // The saved player file holds the choices.
    ASSERT_TRUE(mProfile->Save());
    // Overwrites all three choices with different values first, so the checks after Load() can
    // only pass if the values came from the file.
    mProfile->mModeLevel = 0;
    mProfile->mModeMeal = 3;
    mProfile->mModeOption = false;
    mProfile->Load();
    EXPECT_EQ(mProfile->mModeLevel, 2);
    EXPECT_EQ(mProfile->mModeMeal, 1);
    EXPECT_TRUE(mProfile->mModeOption);

    // The next visit checks them.
    CloseDialogs();
    screen = Open(false);
    ASSERT_NE(screen, nullptr);
    for (int i = 0; i < ModeScreen::kLevelCount; ++i)
        EXPECT_EQ(screen->mLevelRadios[size_t(i)]->mChecked, i == 2) << i;
    for (int k = 0; k < ModeScreen::kMealCount; ++k)
        EXPECT_EQ(screen->mMealRadios[size_t(k)]->mChecked, k == 1) << k;
    EXPECT_TRUE(screen->mOptionCheckbox->mChecked);
}

TEST_F(ModeScreenTest, DamagedOrStaleChoicesFallBack)
{
    if (!Begin(kStageFourLevel))
        return;
    struct Case {
        int mLevel;
        int mMeal;
        int mWantLevel;
        int mWantMeal;
    };
    // Level and meal fall back separately: a bad level becomes 0, a bad meal becomes 3. With {5,
    // 0} level 5 is locked at stage 4, yet meal 0 is kept; with {1, 4} the meal is one past the
    // last, yet level 1 is kept.
    const Case cases[] = {
        {2, 1, 2, 1},  {5, 0, 0, 0},  // a locked level: the first
        {99, 7, 0, 3}, {-3, -1, 0, 3}, // outside the columns
        {1, 4, 1, 3},
    };
    for (const Case& c : cases) {
        mProfile->mModeLevel = c.mLevel;
        mProfile->mModeMeal = c.mMeal;
        ModeScreen* screen = Open(false);
        ASSERT_NE(screen, nullptr);
        for (int i = 0; i < ModeScreen::kLevelCount; ++i)
            EXPECT_EQ(screen->mLevelRadios[size_t(i)]->mChecked, i == c.mWantLevel) << c.mLevel << " radio " << i;
        for (int k = 0; k < ModeScreen::kMealCount; ++k)
            EXPECT_EQ(screen->mMealRadios[size_t(k)]->mChecked, k == c.mWantMeal) << c.mMeal << " radio " << k;
    }
}

TEST_F(ModeScreenTest, RadiosCannotBeSwitchedOffAndOnlyTheirOwnColumnChanges)
{
    if (!Begin(kStageFiveLevel))
        return;
    ModeScreen* screen = Open(false);
    ASSERT_NE(screen, nullptr);
    // Writes a column as one digit per radio, so "00010000" means that only radio 3 is checked.
    // One comparison thus shows both that the new radio is on and that the old one went off.
    auto checked = [&](auto& radios) {
        std::string out;
        for (auto& radio : radios)
            out += radio->mChecked ? '1' : '0';
        return out;
    };
    // A new profile starts with the first level and meal 3.
    EXPECT_EQ(checked(screen->mLevelRadios), "10000000");
    EXPECT_EQ(checked(screen->mMealRadios), "0001");
    KovaTest::ClickWidget(*mApp, screen->mLevelRadios[0].get());
    EXPECT_EQ(checked(screen->mLevelRadios), "10000000") << "a checked radio stays checked";
    KovaTest::ClickWidget(*mApp, screen->mLevelRadios[3].get());
    EXPECT_EQ(checked(screen->mLevelRadios), "00010000");
    EXPECT_EQ(checked(screen->mMealRadios), "0001") << "the other column keeps its radio";
    // Stage 5 opens levels 0 to 3, so radio 3 could be chosen above but radio 6 is locked.
    KovaTest::ClickWidget(*mApp, screen->mLevelRadios[6].get());
    EXPECT_EQ(checked(screen->mLevelRadios), "00010000") << "a locked radio does not take the click";
    KovaTest::ClickWidget(*mApp, screen->mMealRadios[0].get());
    EXPECT_EQ(checked(screen->mMealRadios), "1000");
    EXPECT_EQ(checked(screen->mLevelRadios), "00010000");
}

TEST_F(ModeScreenTest, DeveloperKeysSetTheHoveredBestAndStepTheBadgePreview)
{
    if (!Begin(kStageFourLevel))
        return;
    mApp->SetCheatMode(true);
    ModeScreen* screen = Open(true);
    ASSERT_NE(screen, nullptr);
    const LevelSettings& level = *screen->mLevels[1];
    struct Case {
        char mKey;
        int mWant;
    };
    // Each key sets the best score outright instead of adding to it, so the order matters only for
    // the check: 'n' lands 10 short of bronze, 'z' clears, and 't' then writes over the zero.
    const Case cases[] = {{'b', level.mMedalBronze}, {'s', level.mMedalSilver}, {'g', level.mMedalGold},
                          {'n', level.mMedalBronze - 10}, {'z', 0}, {'t', 200142}};
    KovaTest::TypeText(*mApp, "t");
    EXPECT_EQ(mProfile->mChallengeBest[1], 0) << "no box hovered";
    Widget* box = screen->mLevelButtons[1].get();
    const Point at = box->GetAbsolutePosition();
    // Only moves the mouse, 20 pixels in from the box's corner. A click would start the level and
    // leave the screen.
    mApp->mWidgetManager->MouseMove(at.mX + 20, at.mY + 20);
    for (const Case& c : cases) {
        KovaTest::TypeText(*mApp, std::string(1, c.mKey));
        EXPECT_EQ(mProfile->mChallengeBest[1], c.mWant) << c.mKey;
    }
    EXPECT_EQ(mProfile->mChallengeBest[0], 0);

    // The preview is a global that outlives a test, so it is set to its starting value before the
    // steps are counted.
    gModeBadgePreview = -1;
    TrophyMgr& trophies = *mApp->mTrophyMgr;
    KovaTest::TypeText(*mApp, ".");
    EXPECT_EQ(gModeBadgePreview, 0);
    KovaTest::TypeText(*mApp, ".");
    const int first = trophies.GetNextBadgeThreshold(0, nullptr);
    EXPECT_EQ(gModeBadgePreview, first);
    KovaTest::TypeText(*mApp, ",");
    EXPECT_LT(gModeBadgePreview, first);
    KovaTest::TypeText(*mApp, ",");
    KovaTest::TypeText(*mApp, ",");
    // Three presses down follow two up, and the preview still ends at -1, so stepping back stops
    // there.
    EXPECT_EQ(gModeBadgePreview, -1);
    mApp->SetCheatMode(false);
}

TEST_F(ModeScreenTest, IntroductionButtonsFollowTheIndex)
{
    if (!Begin(0))
        return;
    const LevelSettings& challenge = *Parser().GetLevel(FirstOfStage(12));
    // Index -1 is the board's form, with a lone OK button, and index 0 the mode screen's, with
    // Start and a second button. Both are kept as mIndex 0, so mIndex alone cannot tell the two
    // forms apart.
    ModeIntroDialog board(challenge, -1);
    ASSERT_NE(board.mYesButton, nullptr);
    EXPECT_EQ(board.mNoButton, nullptr);
    EXPECT_EQ(board.mYesButton->mLabel.ToUtf8(), "OK");
    EXPECT_EQ(board.mWidth, ModeIntroDialog::kMinWidth);
    EXPECT_EQ(board.mHeight, board.mContentHeight + 200);

    ModeIntroDialog screen(challenge, 0);
    ASSERT_NE(screen.mYesButton, nullptr);
    ASSERT_NE(screen.mNoButton, nullptr);
    EXPECT_EQ(screen.mYesButton->mLabel.ToUtf8(), "Start");
    EXPECT_TRUE(screen.mFooter.IsEmpty());

    const LevelSettings& relax = *Parser().GetLevel(FirstOfStage(13) + 3);
    ModeIntroDialog coin(relax, -1);
    EXPECT_FALSE(coin.mIsChallenge);
    // A Relax introduction adds 80 to the height of its content where the Challenge one adds 200:
    // content of 300 would give 380 against 500.
    EXPECT_EQ(coin.mHeight, coin.mContentHeight + 80);
    EXPECT_NE(coin.mTitle.ToUtf8().find("City Stroll"), std::string::npos);
    // The dialog was not added to the app, so nothing else updates it and the clock moves by
    // exactly one for this call.
    coin.Update();
    EXPECT_EQ(coin.mCoinClock, 1);
    mApp->mHasFocus = false;
    coin.Update();
    EXPECT_EQ(coin.mCoinClock, 1) << "the coin stands still while the game is inactive";
    mApp->mHasFocus = true;
}

TEST_F(ModeScreenTest, IdleScreenRepaintsOnlyWhenALightChanges)
{
    if (!Begin(kStageFourLevel))
        return;
    ModeScreen* screen = Open(true);
    ASSERT_NE(screen, nullptr);
    // What an update left to draw; drawing it clears that for the next.
    WidgetManager& manager = *mApp->mWidgetManager;
    const KovaTest::OwnScreen picture(manager);
    (void)manager.DrawScreen();
    int changes = 0;
    int repaints = 0;
    for (int i = 0; i < 3000; ++i) {
        const bool before[] = {screen->mLightTimers[0].mOn, screen->mLightTimers[1].mOn};
        ASSERT_TRUE(RunUpdates(*mApp, 1));
        // Compares the lights before and after a single update. If both switch in the same update
        // it still counts once, just as the repaint does, so the two totals can be compared at the
        // end.
        const bool changed =
            before[0] != screen->mLightTimers[0].mOn || before[1] != screen->mLightTimers[1].mOn;
        changes += changed;
        const std::vector<Rect> parts = manager.GetDirtyRects();
        repaints += !parts.empty();
        ASSERT_FALSE(screen->mDirty) << "a blinking light draws only itself, update " << i;
        // Holds both ways: a change must leave something to draw, and an update without a change
        // must leave nothing.
        ASSERT_EQ(!parts.empty(), changed) << "update " << i;
        for (const Rect& part : parts)
            EXPECT_TRUE(part == screen->LightRect(0) || part == screen->LightRect(1)) << "update " << i;
        (void)manager.DrawScreen();
    }
    // If no light had switched in the 3000 updates, the two counts would agree at zero and prove
    // nothing.
    EXPECT_GT(changes, 0);
    EXPECT_EQ(repaints, changes);
    // A dialog up stops the lights.
    mApp->DoDialog(77, true, DualString("t"), DualString("b"), DualString("f"), 3);
    // A copy, not a reference, so it keeps the values from before the 500 updates that the dialog
    // must hold back.
    const FlickerTimer saved = screen->mLightTimers[0];
    ASSERT_TRUE(RunUpdates(*mApp, 500));
    EXPECT_EQ(screen->mLightTimers[0].mWaitLeft, saved.mWaitLeft);
    EXPECT_EQ(screen->mLightTimers[0].mFlickerLeft, saved.mFlickerLeft);
}

TEST_F(ModeScreenTest, Screenshots)
{
    if (!Begin(kStageFiveLevel, [](TozzleProfile& p) {
            p.mChallengeBest = {100000, 0, 0, 0, 0, 0, 0, 0};
            p.mRelaxMoney[0] = 12000;
            p.mRelaxServed[0] = 1234;
        }))
        return;
    const LevelSettings& second = *Parser().GetLevel(FirstOfStage(12) + 1);
    mProfile->mChallengeBest[1] = second.mMedalBronze;
    // Clears any preview that an earlier test left in the global, so the badge panel shows the
    // prepared profile.
    gModeBadgePreview = -1;
    ModeScreen* screen = Open(true);
    ASSERT_NE(screen, nullptr);
    // The lights lit, as at rest between flickers.
    screen->mLightTimers[0].mOn = screen->mLightTimers[1].mOn = false;
    ExpectScreen("mode_challenge");
    screen = Open(false);
    ASSERT_NE(screen, nullptr);
    // Set again because opening the Relax screen gives a screen with light timers of its own.
    screen->mLightTimers[0].mOn = screen->mLightTimers[1].mOn = false;
    ASSERT_NE(screen->mBadge.Get(), nullptr);
    ExpectScreen("mode_relax");

    for (int stage : {12, 13}) {
        RandomSeed(4357); // the skin's sparkles take their places from the game's generator
        // Index -1 asks for the board's form of the introduction, with the one button.
        auto* intro = new ModeIntroDialog(*Parser().GetLevel(FirstOfStage(stage) + 1), -1);
        intro->Move((800 - intro->mWidth) / 2, 20);
        mApp->AddDialog(ModeIntroDialog::kId, intro);
        ASSERT_TRUE(RunUpdates(*mApp, 2));
        // The two updates may have moved the coin on, so its clock is put back to the start for a
        // picture that does not depend on them.
        intro->mCoinClock = 0;
        ExpectScreen(stage == 12 ? "mode_intro_challenge" : "mode_intro_relax");
        // Both introductions use the same id, so the first has to go before the second is added.
        mApp->KillDialog(ModeIntroDialog::kId);
    }
}

} // namespace
