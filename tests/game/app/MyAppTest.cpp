// The application object's small operations: which level parser the screens
// get, the rebuild flag of application event 12 lasting one update, and the
// social-login settings read and written with the others.

#include "game/app/TozzleProfile.h"
#include "game/app/MyProfileMgr.h"
#include "game/levels/LevelParser.h"
#include "tests/game/app/MenuTestSupport.h"
#include "tests/game/app/StartAppSupport.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/app/AudioControl.h"
#include "KovaAppFramework/app/SocialLogin.h"

namespace {

using namespace Kova;
using KovaTest::MenuFixture;
using KovaTest::StartApp;

// Checks the application object in two ways: tests that build a StartApp and call it without Init,
// and fixture tests that start the whole game on its data. The first kind sets a field or a
// global, calls one operation and reads the result. The second kind shuts the application down
// itself, because what remains in the globals afterwards is part of the check.
TEST(MyAppTest, TheLevelParserFollowsTheProfilesGame)
{
    StartApp app;
    EXPECT_EQ(app.GetLevelParser(), app.mGameParser.get()) << "no profile yet: the first game";
    app.mProfileMgr->mCurrentProfile = MyProfileMgr::MakeTozzleProfile();
    TozzleProfile* profile = app.GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    // Game 1 gets the parser of its own, while 0 and 2 both get the first game's, so a number
    // other than 1 does not need a third parser.
    const std::pair<int, LevelParser*> cases[] = {
        {0, app.mGameParser.get()}, {1, app.mGameExpParser.get()}, {2, app.mGameParser.get()}};
    for (const auto& [game, parser] : cases) {
        profile->mCurGame = game;
        EXPECT_EQ(app.GetLevelParser(), parser) << "game " << game;
    }
    EXPECT_TRUE(app.mComplexItemsParser->mKeepDefinitionLists);
    EXPECT_FALSE(app.mGameParser->mKeepDefinitionLists);
}

TEST(MyAppTest, MutingPausesTheMusic)
{
    StartApp app;
    EXPECT_TRUE(app.mAudio->mPauseMusicWhenMuted);
}

TEST(MyAppTest, RebuildEventLastsOneUpdate)
{
    StartApp app;
    // The flag is a global that an earlier test may have left set; cleared first, it can be true
    // below only through event 12.
    gRebuildScreens = false;
    app.HandleAppEvent(12, nullptr);
    EXPECT_TRUE(gRebuildScreens);
    app.UpdateFrames();
    EXPECT_FALSE(gRebuildScreens);
    // A neighbouring event number, to show that the flag belongs to 12 alone of the two.
    app.HandleAppEvent(11, nullptr);
    EXPECT_FALSE(gRebuildScreens);
}

TEST(MyAppTest, TheBoardsStandardCursorIsTheApplicationsPointer)
{
    StartApp app;
    app.SetCursor(CURSOR_HAND);
    // Called through the BoardHost interface, as a board would. The hand cursor set before makes
    // sure that the pointer found afterwards comes from this call and not from the starting state.
    static_cast<BoardHost&>(app).ResetBoardCursor();
    EXPECT_EQ(app.GetCursor(), CURSOR_POINTER);
}

// A started game, whose settings live in its user-data folder.
class MyAppSettingsTest : public MenuFixture
{
};

TEST_F(MyAppSettingsTest, SocialLoginSettingsGoWithTheOthers)
{
    StartGame(0);
    if (!mApp)
        return;
    EXPECT_FALSE(gSocialAppId.IsEmpty()) << "the game sets its id: the feature is on";
    // These globals outlive the application, so their values are kept here and put back at the end
    // for later tests.
    const DualString savedName = gSocialFirstName;
    const int savedCount = gSocialLoginCount, savedExpiry = gSocialTokenExpiry;
    gSocialFirstName = DualString("Ann");
    gSocialLoginCount = 4;
    gSocialTokenExpiry = 77;
    gSocialToken = DualString("secret");
    mApp->WriteSettings();
    int count = 0;
    EXPECT_TRUE(mApp->ReadRegistryInt("fb_logincount", count));
    EXPECT_EQ(count, 4);
    DualString token;
    EXPECT_FALSE(mApp->ReadRegistryText("fb_authtoken", token)) << "the token stays in memory";

    // Wipes the session in memory, and the login count is zeroed by hand, so the values found
    // after ReadSettings must have come from what WriteSettings stored.
    SocialClearSession();
    gSocialLoginCount = 0;
    mApp->ReadSettings();
    EXPECT_EQ(gSocialFirstName, DualString("Ann"));
    EXPECT_EQ(gSocialLoginCount, 4);
    EXPECT_EQ(gSocialTokenExpiry, 77);
    EXPECT_FALSE(SocialIsLoggedIn());
    // Shut down here rather than in TearDown, so the test can look at the id afterwards. Resetting
    // mApp matters: TearDown calls Shutdown when the pointer is still set, which would be a second
    // time.
    mApp->Shutdown();
    mApp.reset();
    EXPECT_TRUE(gSocialAppId.IsEmpty()) << "the id goes with the application";
    gSocialFirstName = savedName;
    gSocialLoginCount = savedCount;
    gSocialTokenExpiry = savedExpiry;
}

// The shutdown deletes every loaded picture, font and sound: no global may
// keep pointing at one (a later application would draw with freed fonts).
TEST_F(MyAppSettingsTest, ShutdownLeavesNoResourceGlobalBehind)
{
    StartGame(0);
    if (!mApp)
        return;
    // Both must be set now, or finding them null after the shutdown would prove nothing.
    ASSERT_NE(FONT_MEDIUM, nullptr);
    ASSERT_NE(gLanguageFont.load(), nullptr);
    mApp->Shutdown();
    EXPECT_EQ(FONT_MEDIUM, nullptr);
    EXPECT_EQ(gLanguageFont.load(), nullptr);
    int left = 0;
    std::string first;
    // The && reaches left++ when an id still has a picture, font or sound, so left counts those
    // ids, and the comparison with 0 keeps the name of the first one. With two left over, left
    // ends at 2 and the message names the earlier.
    for (ResourceId id = 0; id < RESOURCE_ID_NONE; ++id)
        if ((ResourceIds::GetImageById(id) || ResourceIds::GetFontById(id) || ResourceIds::GetSoundById(id) > 0) &&
            left++ == 0)
            first = ResourceIds::NameFromId(id);
    EXPECT_EQ(left, 0) << "globals still set, the first " << first;
    mApp.reset();
}

} // namespace
