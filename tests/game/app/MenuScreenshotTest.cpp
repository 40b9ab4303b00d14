// Screenshots of the main menu, its intro, the bun transition, a result
// badge and the options dialog, drawn in software and compared with
// goldens (KOVA_UPDATE_GOLDEN=1 rewrites them; a person looks at them).

#include "game/app/MySimpleOptionsDialog.h"
#include "game/app/TransitionScreen.h"
#include "game/board/Board.h"
#include "game/levels/LevelSettings.h"
#include "OruLib/TextUtil.h"
#include "tests/game/app/MenuTestSupport.h"
#include "tests/kova/graphics/GoldenPicture.h"

namespace {

using namespace Kova;
using KovaTest::MenuFixture;
using KovaTest::RunUpdates;

// Photographs the running game at fixed points and compares the software-drawn picture with a
// stored golden. Updates serve as the clock: a test starts the game through StartAtLevel15, steps
// it to a chosen count, opens or switches a screen if it needs one, and hands over to
// ExpectScreen. The random seed, the player's level and the number of updates together decide what
// a picture shows, so changing one of them calls for new goldens.
class MenuScreenshotTest : public MenuFixture
{
protected:
    /// A level-15 player with the flicker and the flag drop made repeatable.
    void StartAtLevel15()
    {
        // Seeded before StartGame, so random numbers drawn while the game starts are repeatable
        // too.
        RandomSeed(4357);
        StartGame(15);
    }
    void ExpectScreen(const std::string& name)
    {
        auto shot = KovaTest::Screenshot(*mApp);
        KovaTest::ExpectMatchesGoldenPng(shot->GetBits(), shot->mWidth, shot->mHeight, KovaTest::GameGolden("app", name));
    }
};

TEST_F(MenuScreenshotTest, MainMenuAfterTheIntro)
{
    StartAtLevel15();
    // A skip inside StartGame returns from that method alone and the test body goes on, so a null
    // mApp has to be caught here.
    if (!mApp)
        return;
    // The modes open, the second game locked, one flag.
    FinishIntro();
    for (int i = 0; i < 3; ++i) // the signs lit
        KovaTest::Menu(*mApp)->GetSignTimer(i).StartWait(1000);
    // This global outlives the fixture, so it goes back to 0 after the picture; left at 1 it would
    // carry over into later tests of the process. Refresh comes after the change and before the
    // picture.
    gMainMenuFlagOverride = 1;
    KovaTest::Menu(*mApp)->Refresh();
    ExpectScreen("main_menu");
    gMainMenuFlagOverride = 0;
}

TEST_F(MenuScreenshotTest, IntroSteps)
{
    StartAtLevel15();
    if (!mApp)
        return;
    // The counts must rise, because one intro runs through all three pictures and the loop waits
    // for the counter to reach the next value. FinishIntro is left out, as it would run past them.
    for (int count : {15, 35, 45})
    {
        while (KovaTest::Menu(*mApp)->GetIntroCount() < count)
            ASSERT_TRUE(mApp->UpdateOnce());
        ExpectScreen("intro_" + std::to_string(count));
    }
}

TEST_F(MenuScreenshotTest, BunsClosingCoveringOpening)
{
    StartAtLevel15();
    if (!mApp)
        return;
    FinishIntro();
    mApp->GoToFameScreen();
    int clock = 0;
    // The numbers are totals since GoToFameScreen, and clock holds what has already run: 10, then
    // 25 - 10 = 15, then 40 - 25 = 15 updates.
    for (int at : {10, 25, 40})
    {
        ASSERT_TRUE(RunUpdates(*mApp, at - clock));
        clock = at;
        ExpectScreen("buns_" + std::to_string(at));
    }
}

TEST_F(MenuScreenshotTest, ResultBadgeRun)
{
    StartAtLevel15();
    if (!mApp)
        return;
    FinishIntro();
    auto* board = new Board(mApp.get(), mApp.get());
    board->mSettings->mMode = LEVEL_MODE_ADVENTURE;
    // Set before GoToBoard, the switch it is meant for; the transition photographed below is
    // fetched after EndLevel.
    mApp->mSkipNextTransition = true;
    mApp->GoToBoard(board);
    mApp->EndLevel(true, 2);
    auto* transition = static_cast<TransitionScreen*>(mApp->mTransition);
    ASSERT_NE(transition, nullptr);
    for (int at : {10, 20})
    {
        // Waits on the badge's own counter instead of a number of updates, so the pictures do not
        // depend on when the badge starts. The assertion ends the test if the application stops
        // updating, where the loop would otherwise spin forever.
        while (transition->GetBadgeCount() < at)
            ASSERT_TRUE(mApp->UpdateOnce());
        ExpectScreen("badge_" + std::to_string(at));
    }
}

TEST_F(MenuScreenshotTest, OptionsDialogOutsideALevel)
{
    StartAtLevel15();
    if (!mApp)
        return;
    FinishIntro();
    mApp->ShowOptionsDialog(false);
    ExpectScreen("options_menu");
}

TEST_F(MenuScreenshotTest, OptionsDialogInsideARelaxLevel)
{
    StartAtLevel15();
    if (!mApp)
        return;
    FinishIntro();
    auto* board = new Board(mApp.get(), mApp.get());
    // The mode is set before the board goes on the screen. The dialog is opened with the same
    // argument as outside a level, so the board is what sets this picture apart.
    board->mSettings->mMode = LEVEL_MODE_RELAX;
    mApp->mSkipNextTransition = true;
    mApp->GoToBoard(board);
    mApp->ShowOptionsDialog(false);
    ExpectScreen("options_relax");
}

} // namespace
