// The application object's small operations: which level parser the screens
// get, and the rebuild flag of application event 12 lasting one update.

#include "game/app/TozzleProfile.h"
#include "game/app/MyProfileMgr.h"
#include "game/levels/LevelParser.h"
#include "tests/game/app/StartAppSupport.h"

namespace {

using namespace Kova;
using KovaTest::StartApp;

TEST(MyAppTest, TheLevelParserFollowsTheProfilesGame)
{
    StartApp app;
    EXPECT_EQ(app.GetLevelParser(), app.mGameParser.get()) << "no profile yet: the first game";
    app.mProfileMgr->mCurrentProfile = MyProfileMgr::MakeTozzleProfile();
    TozzleProfile* profile = app.GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    const std::pair<int, LevelParser*> cases[] = {
        {0, app.mGameParser.get()}, {1, app.mGameExpParser.get()}, {2, app.mGameParser.get()}};
    for (const auto& [game, parser] : cases) {
        profile->mCurGame = game;
        EXPECT_EQ(app.GetLevelParser(), parser) << "game " << game;
    }
    EXPECT_TRUE(app.mComplexItemsParser->mKeepDefinitionLists);
    EXPECT_FALSE(app.mGameParser->mKeepDefinitionLists);
}

TEST(MyAppTest, RebuildEventLastsOneUpdate)
{
    StartApp app;
    gRebuildScreens = false;
    app.HandleAppEvent(12, nullptr);
    EXPECT_TRUE(gRebuildScreens);
    app.UpdateFrames();
    EXPECT_FALSE(gRebuildScreens);
    app.HandleAppEvent(11, nullptr);
    EXPECT_FALSE(gRebuildScreens);
}

} // namespace
