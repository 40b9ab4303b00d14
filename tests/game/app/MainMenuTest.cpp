// The main menu on the real game headless: the first start with the name
// dialog, locks and notices by the player's progress, flags, the typed
// credits word, the options and quit buttons, the intro waiting for dialogs,
// the software background cache, and the developer keys.

#include "game/app/MySimpleOptionsDialog.h"
#include "game/board/Board.h"
#include "game/levels/LevelParser.h"
#include "game/resources/ResourceIds.h"
#include "game/progress/TrophyMgr.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/platform/KeyCode.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "KovaAppFramework/widgets/controls/EditWidget.h"
#include "KovaAppFramework/widgets/profiles/ProfileMgr.h"
#include "KovaAppFramework/widgets/profiles/ProfileNameDialog.h"
#include "game/screens/CreditsScreen.h"
#include "tests/game/app/MenuTestSupport.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using namespace Kova;
using KovaTest::ClickWidget;
using KovaTest::Menu;
using KovaTest::MenuFixture;
using KovaTest::RunUpdates;
using KovaTest::TypeText;

// The tests start the game on a profile of a chosen level, let the intro finish where they need
// live buttons, then click, type or run a counted number of updates and read the menu's state
// back. The order matters: nothing can be asked of the menu before StartGame, and a button ignores
// clicks until the intro is over. MenuLockTest runs one body over a table of player progress,
// while MenuDevKeysTest adds cheat mode and a fixed stage table. Some tests change globals or
// shared tables, which have to be put back so that later tests start clean.
class MainMenuTest : public MenuFixture
{
protected:
    MainMenu* TheMenu() { return Menu(*mApp); }
    /// Body text of an open dialog; "" when none is open.
    std::string DialogBody(int id)
    {
        // A missing dialog and one with an empty body both give "", so comparing with "" also
        // serves as the check that no notice is up.
        Dialog* dialog = mApp->GetDialog(id);
        return dialog ? dialog->mBody.ToNarrow() : std::string();
    }
    /// Marks every trophy of the application's table earned or not.
    void SetAllTrophiesEarned(bool earned)
    {
        // A failed ASSERT leaves only this helper, not the calling test. It keeps the loop from
        // asking for trophies the table doesn't have.
        ASSERT_EQ(mApp->mTrophyMgr->GetTrophyCount(), TrophyMgr::kTrophyCount);
        for (int i = 0; i < TrophyMgr::kTrophyCount; ++i)
            mApp->mTrophyMgr->GetTrophy(i, false)->mEarned = earned;
    }
};

TEST_F(MainMenuTest, FirstStartAsksForANameThenRunsTheIntro)
{
    StartGame(-1);
    // The cast gives null both when no dialog is open and when it is of another type, so the one
    // assertion below covers both.
    auto* dialog = dynamic_cast<ProfileNameDialog*>(mApp->GetDialog(ProfileDialogNewName));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mNameEdit->mString.ToNarrow(), GameStrings::Get(113).ToNarrow());
    // Ten updates would have moved a running intro on, so a count still at 1 shows that it is
    // held.
    ASSERT_TRUE(RunUpdates(*mApp, 10));
    EXPECT_EQ(TheMenu()->GetIntroCount(), 1) << "the intro waits for the dialog";
    EXPECT_TRUE(TheMenu()->AreModesLocked());

    // Nothing is typed first, so the new profile has to take the name the edit field already held,
    // string 113.
    ClickWidget(*mApp, dialog->mYesButton.get());
    ASSERT_TRUE(RunUpdates(*mApp, 2));
    ASSERT_NE(mApp->GetCurrentProfile(), nullptr);
    EXPECT_EQ(mApp->GetCurrentProfile()->mName.ToNarrow(), GameStrings::Get(113).ToNarrow());
    EXPECT_GT(TheMenu()->GetIntroCount(), 1);
    FinishIntro();
    // A count of 0 means the intro is over; while it runs or waits the count is at least 1.
    EXPECT_EQ(TheMenu()->GetIntroCount(), 0);
    EXPECT_TRUE(TheMenu()->GetButton(MainMenu::kProfile)->mVisible) << "the greeting and player button appear";
    EXPECT_TRUE(TheMenu()->GetButton(MainMenu::kPlay)->mVisible);
}

struct LockCase
{
    const char* mName;
    int mMaxLevel;
    bool mBaseFinished;
    bool mModesLocked;
    bool mSecondLocked;
    // The test body uses this only as zero or not zero; the id 17 is written out there, so another
    // id here would not be looked up.
    int mNoticeDialog;      // 0 none
    // The test knows "558", "558+559" and "560". Another spelling falls through to an expected
    // empty body, so a new combination needs its own branch there.
    const char* mNoticeBody; // string indices joined by "+"
};

class MenuLockTest : public MainMenuTest, public ::testing::WithParamInterface<LockCase>
{
};

TEST_P(MenuLockTest, LocksAndOneTimeNotices)
{
    const LockCase& c = GetParam();
    // The lambda sets the finished flag of the first game, so progress by level and a finished
    // base game can be varied separately.
    StartGame(c.mMaxLevel, true, [&c](TozzleProfile& p) { p.mGames[0].mFinished = c.mBaseFinished; });
    EXPECT_EQ(TheMenu()->AreModesLocked(), c.mModesLocked);
    EXPECT_EQ(TheMenu()->IsSecondGameLocked(), c.mSecondLocked);
    // For BaseFinished this becomes string 558, a blank line, then string 559: both notices share
    // one dialog instead of opening two.
    std::string want;
    if (std::string(c.mNoticeBody) == "558")
        want = GameStrings::Get(558).ToNarrow();
    else if (std::string(c.mNoticeBody) == "558+559")
        want = GameStrings::Get(558).ToNarrow() + "\n\n" + GameStrings::Get(559).ToNarrow();
    else if (std::string(c.mNoticeBody) == "560")
        want = GameStrings::Get(560).ToNarrow();
    EXPECT_EQ(DialogBody(17), want);
    EXPECT_EQ(mApp->GetDialogCount(), c.mNoticeDialog ? 1 : 0);
    if (c.mNoticeDialog)
    {
        // The profile has to be marked changed, or the record that the notice was shown could be
        // lost and the notice would come again.
        EXPECT_TRUE(mProfile->mDirty);
        // The first notice must be closed before the menu is shown again, otherwise it would still
        // be counted below.
        mApp->KillDialog(17);
        mApp->ShowMainMenu(false);
        EXPECT_EQ(mApp->GetDialogCount(), 0) << "a notice comes once";
    }
    if (c.mModesLocked)
    {
        // The click needs a visible button, and the intro hides them.
        FinishIntro();
        ClickWidget(*mApp, TheMenu()->GetButton(MainMenu::kChallenge));
        EXPECT_EQ(DialogBody(12), GameStrings::Get(556).ToNarrow());
        // A locked mode answers with the explaining dialog alone; no transition to another screen
        // may have begun.
        EXPECT_EQ(mApp->mTransition, nullptr);
    }
}

// Levels 14 and 15 stand on either side of the point where the modes unlock. The second game stays
// locked at 15 and opens only in the row with the base game finished.
const LockCase kLockCases[] = {
    {"Level14", 14, false, true, true, 0, ""},
    {"Level15", 15, false, false, true, 17, "558"},
    {"BaseFinished", 120, true, false, false, 17, "558+559"},
    {"NewPlayer", 0, false, true, true, 0, ""},
};

// The names become part of the test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MenuLockTest, ::testing::ValuesIn(kLockCases),
                         [](const auto& info) { return std::string(info.param.mName); });

TEST_F(MainMenuTest, SecondGameNoticeAloneWhenModesWereSeen)
{
    // Same progress as the BaseFinished case, but with the modes notice already seen: the body is
    // then string 560 alone, not 558 and 559 together.
    StartGame(120, true, [](TozzleProfile& p) {
        p.mGames[0].mFinished = true;
        p.mExpansionLockSeen = true;
    });
    EXPECT_EQ(DialogBody(17), GameStrings::Get(560).ToNarrow());
    EXPECT_TRUE(mProfile->mExpansionIntroShown);
}

TEST_F(MainMenuTest, FlagsFollowTheProfileOrTheOverride)
{
    StartGame(20);
    struct Case
    {
        bool mBase, mSecond, mAllTrophies;
        int mOverride;
        int mWant;
    };
    // Columns are base game finished, second finished, all trophies, override, wanted flags. With
    // override 0 the profile earns one flag per goal, so all three give 3. Any other override
    // replaces that count, even downwards: the last row has earned 3 and shows 1.
    const Case cases[] = {{false, false, false, 0, 0}, {true, false, false, 0, 1}, {true, true, false, 0, 2},
                          {true, true, true, 0, 3},    {false, false, false, 1, 1}, {false, false, false, 2, 2},
                          {false, false, false, 3, 3}, {true, true, true, 1, 1}};
    for (const Case& c : cases)
    {
        mProfile->mGames[0].mFinished = c.mBase;
        mProfile->mGames[1].mFinished = c.mSecond;
        SetAllTrophiesEarned(c.mAllTrophies);
        gMainMenuFlagOverride = c.mOverride;
        // The profile and the override were changed directly, so the menu is told to take them in
        // before its flags are read.
        TheMenu()->Refresh();
        EXPECT_EQ(TheMenu()->GetFlagCount(), c.mWant) << c.mBase << c.mSecond << c.mAllTrophies << c.mOverride;
    }
    // The override is a global that outlives this test and would change the flags in the next one.
    gMainMenuFlagOverride = 0;
    SetAllTrophiesEarned(false);
}

TEST_F(MainMenuTest, TypedCreditsWordOpensTheCreditsAtTheirEnd)
{
    struct Case
    {
        const char* mTyped;
        bool mOpens;
    };
    // A wrong letter drops the progress made and doesn't count as a new start. In "ccredits" the
    // second c breaks the match and "redits" can't begin one; in "ccreditscredits" the later full
    // word succeeds. Case matters too.
    const Case cases[] = {{"credits", true}, {"ccredits", false}, {"ccreditscredits", true}, {"CREDITS", false}};
    for (const Case& c : cases)
    {
        StartGame(20);
        FinishIntro();
        TypeText(*mApp, c.mTyped);
        auto* credits = dynamic_cast<CreditsScreen*>(mApp->mCreditsScreen);
        EXPECT_EQ(credits != nullptr, c.mOpens) << c.mTyped;
        if (credits)
        {
            ASSERT_FALSE(credits->mEntries.empty());
            // The first entry already stands at or past the jump mark, which tells this way in
            // from the cheat key, where the roll starts at 0.
            EXPECT_GE(credits->mEntries.front()->mY, credits->mJumpMark) << "the cast is skipped";
            EXPECT_EQ(mApp->mTransition, nullptr) << "the credits open at once";
        }
        // Every round needs a fresh game. The framework calls TearDown once more after the last
        // round, so it has to bear being called with the game already gone.
        TearDown();
    }
}

TEST_F(MainMenuTest, OptionsButtonOpensTheOptionsDialog)
{
    StartGame(20);
    FinishIntro();
    ClickWidget(*mApp, TheMenu()->GetButton(MainMenu::kOptions));
    auto* options = dynamic_cast<MySimpleOptionsDialog*>(mApp->GetDialog(MySimpleOptionsDialog::kId));
    ASSERT_NE(options, nullptr);
    // No update runs between the click and this check, so the dialog must still be on its way in.
    EXPECT_TRUE(options->IsSliding());
    EXPECT_EQ(options->mLevelButton, nullptr);
}

TEST_F(MainMenuTest, QuitAndYesShutsTheGameDown)
{
    StartGame(20);
    FinishIntro();
    ClickWidget(*mApp, TheMenu()->GetButton(MainMenu::kQuit));
    Dialog* dialog = mApp->GetDialog(4);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mYesButton->mLabel.ToNarrow(), GameStrings::Get(553).ToNarrow());
    EXPECT_EQ(dialog->mNoButton->mLabel.ToNarrow(), GameStrings::Get(1).ToNarrow());
    ASSERT_TRUE(RunUpdates(*mApp, 40)); // the dialog slides into place
    ClickWidget(*mApp, dialog->mYesButton.get());
    // The click alone must set this; no update follows it.
    EXPECT_TRUE(mApp->mShutdown);
}

TEST_F(MainMenuTest, QuitAndNoKeepsTheMenu)
{
    StartGame(20);
    FinishIntro();
    ClickWidget(*mApp, TheMenu()->GetButton(MainMenu::kQuit));
    Dialog* dialog = mApp->GetDialog(4);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(RunUpdates(*mApp, 40));
    ClickWidget(*mApp, dialog->mNoButton.get());
    EXPECT_FALSE(mApp->mShutdown);
    // The dialog must be gone as soon as No is clicked, and the keyboard focus back on the menu,
    // or typed keys would not reach it.
    EXPECT_EQ(mApp->GetDialog(4), nullptr);
    EXPECT_EQ(mApp->mWidgetManager->mFocusWidget, TheMenu());
}

TEST_F(MainMenuTest, IntroWaitsWhileADialogIsOpen)
{
    StartGame(20);
    // Opened right after the start, while the intro count is still 1.
    mApp->DoDialog(30, true, DualString("x"), DualString("y"), DualString("OK"), 3);
    ASSERT_TRUE(RunUpdates(*mApp, 30));
    EXPECT_EQ(TheMenu()->GetIntroCount(), 1);
    mApp->KillDialog(30);
    ASSERT_TRUE(RunUpdates(*mApp, 30));
    // One step per update: 1 + 30 = 31. The 30 updates spent behind the dialog add nothing.
    EXPECT_EQ(TheMenu()->GetIntroCount(), 31);
}

// The buttons stay hidden for the whole intro, even once the landed panel
// shows them in its picture: a click then neither ends the intro nor opens
// anything, whether the panel still falls or has landed.
TEST_F(MainMenuTest, AClickDuringTheIntroChangesNothing)
{
    for (const int updates : {20, 30, 50}) {
        SCOPED_TRACE(updates);
        StartGame(20);
        ASSERT_EQ(TheMenu()->GetIntroCount(), 1);
        // The count starts at 1, so 19 updates bring it to 20, and likewise for 30 and 50.
        ASSERT_TRUE(RunUpdates(*mApp, updates - 1));
        ASSERT_EQ(TheMenu()->GetIntroCount(), updates);
        ClickWidget(*mApp, TheMenu()->GetButton(MainMenu::kOptions));
        EXPECT_EQ(TheMenu()->GetIntroCount(), updates);
        EXPECT_FALSE(TheMenu()->GetButton(MainMenu::kOptions)->mVisible);
        EXPECT_EQ(mApp->GetDialog(MySimpleOptionsDialog::kId), nullptr);
        // One more update must add exactly one step, which shows that the click neither stopped
        // the intro nor skipped ahead.
        ASSERT_TRUE(RunUpdates(*mApp, 1));
        EXPECT_EQ(TheMenu()->GetIntroCount(), updates + 1);
        TearDown();
    }
}

TEST_F(MainMenuTest, SoftwareBackgroundIsOneCachedPicture)
{
    StartGame(20);
    ASSERT_FALSE(mApp->Is3D());
    MemoryImage* cache = TheMenu()->GetBackgroundCache();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->mWidth, 800);
    EXPECT_EQ(cache->mHeight, 600);
    // The expected picture is drawn by hand, background first and the panel over it, then compared
    // with the cache over all 480000 pixels.
    MemoryImage direct;
    direct.Create(800, 600);
    Graphics g(&direct);
    g.DrawImage(IMAGE_MM_BACKGROUND, 0, 0);
    g.DrawImage(IMAGE_MM_MENU, MainMenu::kPanelX, MainMenu::kPanelY);
    EXPECT_TRUE(std::equal(direct.GetBits(), direct.GetBits() + 800 * 600, cache->GetBits()));
}

TEST_F(MainMenuTest, MenuAboveTheScreenMovesDownUnclamped)
{
    StartGame(20);
    FinishIntro();
    // Two steps of 50 give -70, -20, 30. The menu passes 0 instead of stopping there.
    TheMenu()->Move(0, -70);
    ASSERT_TRUE(RunUpdates(*mApp, 2));
    EXPECT_EQ(TheMenu()->mY, 30) << "50 a step, not clamped at 0";
}

// Moved a screen above, the menu is back in its place after 12 updates; its
// panel stands at 237, 148.
TEST_F(MainMenuTest, MovedAboveTheScreenTheMenuSlidesBackIn)
{
    StartGame(20);
    FinishIntro();
    TheMenu()->MoveAboveScreen();
    EXPECT_EQ(TheMenu()->mY, -600);
    // -600 + 11 * 50 = -50, so the twelfth step lands on 0 exactly.
    ASSERT_TRUE(RunUpdates(*mApp, 11));
    EXPECT_EQ(TheMenu()->mY, -50);
    ASSERT_TRUE(RunUpdates(*mApp, 1));
    EXPECT_EQ(TheMenu()->mY, 0);
    EXPECT_EQ(TheMenu()->GetPanelPosition(), (std::pair<float, float>(237.0f, 148.0f)));
}

TEST_F(MainMenuTest, UpdatesCalledIdleChangeNothingDrawnOrHeard)
{
    StartGame(20);
    FinishIntro();
    RecordSounds();
    mApp->mHasFocus = true;
    const size_t soundsBefore = mSounds->mSounds->PlayedIds().size();
    // Whether the update left anything to draw (the menu whole or a part of
    // the screen); drawing it clears that for the next.
    Kova::WidgetManager& manager = *mApp->mWidgetManager;
    const KovaTest::OwnScreen screen(manager);
    // The state is read before DrawScreen because drawing clears it. Calling this once before the
    // loop removes what the start left to draw.
    const auto drawn = [&] {
        const bool any = TheMenu()->mDirty || !manager.GetDirtyRects().empty();
        (void)manager.DrawScreen();
        return any;
    };
    (void)drawn();
    int idleUpdates = 0;
    int changes = 0;
    for (int i = 0; i < 3000; ++i)
    {
        // The menu may answer that it is idle forever; the cap keeps the inner loop finite.
        const int idle = std::min(mApp->GetIdleUpdates(), 3000);
        const size_t sounds = mSounds->mSounds->PlayedIds().size();
        // Idle updates also advance i, so they count towards the 3000. An answer of 40 uses up 41
        // updates: 40 that must change nothing and the one after them.
        for (int k = 0; k < idle; ++k, ++i)
        {
            ASSERT_TRUE(RunUpdates(*mApp, 1));
            ASSERT_FALSE(drawn()) << "update " << i << ", " << k << " of " << idle << " idle";
        }
        ASSERT_EQ(mSounds->mSounds->PlayedIds().size(), sounds) << "update " << i;
        idleUpdates += idle;
        // This is the update the menu asked to be woken for. It may dirty parts of the screen, but
        // not the menu as a whole.
        ASSERT_TRUE(RunUpdates(*mApp, 1));
        ASSERT_FALSE(TheMenu()->mDirty) << "a blinking sign draws only itself";
        changes += drawn();
    }
    EXPECT_GT(changes, 20) << "the signs flicker";
    EXPECT_GT(mSounds->mSounds->PlayedIds().size(), soundsBefore) << "and buzz";
    EXPECT_GT(idleUpdates, 2000) << "most updates at rest are idle";
    // An open dialog stops the signs: nothing is left to wake for.
    mApp->DoDialog(30, true, DualString("x"), DualString("y"), DualString("OK"), 3);
    EXPECT_EQ(TheMenu()->GetIdleUpdates(), kIdleForever);
}

class MenuDevKeysTest : public MainMenuTest
{
protected:
    void SetUp() override
    {
        StartGame(20);
        // A failed assertion inside StartGame returns only from StartGame, so the application may
        // be missing here.
        if (!mApp)
            return;
        FinishIntro();
        mApp->SetCheatMode(true);
        LevelParser* parser = mApp->GetLevelParser();
        mSavedStages = parser->mStageFirstLevel;
        // A fixed table, stage to zero-based first level, keeps the digit tests independent of the
        // real level data.
        parser->mStageFirstLevel = {{1, 0}, {2, 15}, {3, 30}};
    }
    void TearDown() override
    {
        if (mApp)
        {
            // The parser and cheat mode are restored while the application is still there, before
            // the base class tears it down.
            mApp->GetLevelParser()->mStageFirstLevel = mSavedStages;
            mApp->SetCheatMode(false);
        }
        gXPromoDisabled = false;
        gMainMenuFlagOverride = 0;
        MainMenuTest::TearDown();
    }
    std::map<int, int> mSavedStages;
};

TEST_F(MenuDevKeysTest, DigitsEnterStageThenLevel)
{
    struct Case
    {
        const char* mKeys;
        int mWantLevel;
        int mWantDigits;
    };
    // The first digit picks a stage and goes to its first level; two more give the number within
    // it, counted from 1. "215" is 15 + 15 - 1 = 29 and completes the entry, so digits return to 0
    // and the 3 in "2153" starts afresh at stage 3, level 30. There is no stage 9, so "9" leaves
    // level 20 and no digits.
    const Case cases[] = {
        {"2", 15, 1},   {"21", 15, 2},  {"215", 29, 0}, {"2153", 30, 1},
        {"9", 20, 0},   {"92", 15, 1},  {"13", 2, 2},   {"3", 30, 1},
    };
    for (const Case& c : cases)
    {
        // A known level that no valid entry here leads to, so an ignored key shows as 20.
        mProfile->SetCurrentLevel(20);
        ASSERT_TRUE(RunUpdates(*mApp, 101)); // any digit entry times out
        ASSERT_EQ(TheMenu()->GetLevelDigits(), 0);
        TypeText(*mApp, c.mKeys);
        EXPECT_EQ(mProfile->GetCurrentLevel(), c.mWantLevel) << c.mKeys;
        EXPECT_EQ(TheMenu()->GetLevelDigits(), c.mWantDigits) << c.mKeys;
        EXPECT_TRUE(TheMenu()->IsLevelLabelShown());
    }
}

TEST_F(MenuDevKeysTest, FlagKeysToggleAndXPromoShowsBothWords)
{
    mProfile->mGames[0].mFinished = true;
    TheMenu()->Refresh();
    // The finished base game alone gives one flag. "/" forces 3, "." then switches the override to
    // 2 rather than clearing it, and a second "." turns it off.
    TypeText(*mApp, "/");
    EXPECT_EQ(TheMenu()->GetFlagCount(), 3);
    TypeText(*mApp, ".");
    EXPECT_EQ(TheMenu()->GetFlagCount(), 2);
    TypeText(*mApp, ".");
    EXPECT_EQ(TheMenu()->GetFlagCount(), 1) << "the profile's flags again";

    mApp->mWidgetManager->KeyChar(24);
    EXPECT_EQ(DialogBody(20), "XPromo will be disabled on the next app launch.");
    // Dialog 20 from the first press is still open, so the key goes to the menu directly instead
    // of through the widget manager. Two presses cancel out.
    TheMenu()->KeyChar(24);
    EXPECT_EQ(DialogBody(20), "XPromo will be enabled on the next app launch.");
    EXPECT_FALSE(gXPromoDisabled);
}

TEST_F(MenuDevKeysTest, CheatKeysReplaceTheCreditsWord)
{
    TypeText(*mApp, "c"); // the credits key: through a transition, from their start
    ASSERT_NE(mApp->mTransition, nullptr);
    // Enough updates for the transition to get as far as creating the credits screen.
    ASSERT_TRUE(RunUpdates(*mApp, 50));
    auto* credits = dynamic_cast<CreditsScreen*>(mApp->mCreditsScreen);
    ASSERT_NE(credits, nullptr);
    ASSERT_FALSE(credits->mEntries.empty());
    EXPECT_EQ(credits->mEntries.front()->mY, 0) << "the roll starts with the cast";
}

TEST_F(MenuDevKeysTest, TestLevelKeyOpensTheBoardsLevelList)
{
    TypeText(*mApp, "l");
    // Board and list must both exist right after the key, with no update in between.
    auto* board = dynamic_cast<Board*>(mApp->mBoard);
    ASSERT_NE(board, nullptr) << "the first Test level starts at once";
    EXPECT_EQ(mProfile->mPlayLevel, mApp->GetLevelParser()->GetFirstLevelOfMode(LEVEL_MODE_TEST));
    Dialog* list = mApp->GetDialog(0);
    ASSERT_NE(list, nullptr) << "the level list opens over it";
    EXPECT_EQ(list->mTitle, DualString("Select Level"));
}

TEST_F(MenuDevKeysTest, ReloadKeyPurgesEveryImageToTheLastLevelScreenBackground)
{
    // The reload key runs from the Tozzletron's left side to the last of the
    // level screen's backgrounds, whatever ids the table gives them.
    const ResourceId ids[] = {IMAGE_TOZZLETRON_LEFT_ID, IMAGE_LS_BACKGROUND1A_ID, IMAGE_LS_BACKGROUND2B_ID,
                              IMAGE_LS_BACKGROUND3A_ID, IMAGE_LS_BACKGROUND3B_ID};
    // Images are loaded first and their change counters noted, since a purge can only be seen as a
    // counter that has grown.
    std::vector<std::pair<MemoryImage*, int>> before;
    for (ResourceId id : ids)
    {
        auto* image = dynamic_cast<MemoryImage*>(ResourceIds::LoadImageById(*mApp->mResourceManager, id));
        ASSERT_NE(image, nullptr) << id;
        before.emplace_back(image, image->mBitsChangedCount);
    }
    TypeText(*mApp, "Q");
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_GT(before[i].first->mBitsChangedCount, before[i].second) << "purged: id " << ids[i];
}

TEST_F(MenuDevKeysTest, UnlockAllOpensEverything)
{
    TheMenu()->KeyChar(21);
    EXPECT_FALSE(TheMenu()->AreModesLocked());
    EXPECT_EQ(mProfile->GetCurrentLevel(), 120);
    // Both notices must count as seen, otherwise unlocking would bring them up at the next visit
    // to the menu.
    EXPECT_TRUE(mProfile->mExpansionLockSeen);
    EXPECT_TRUE(mProfile->mExpansionIntroShown);
    // No type may be left with a count of zero.
    EXPECT_EQ(std::count(mProfile->mServedByType.begin(), mProfile->mServedByType.end(), 0), 0);
}

} // namespace
