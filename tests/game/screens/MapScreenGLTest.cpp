// The level map drawn through the OpenGL device (Mesa under Xvfb) looks like
// its software golden: the cached background, rotated clouds, peaks,
// buildings, scenery, billboard, sunbeam, the level dialog and its pointer.

#include "OruLib/TextUtil.h"
#include "game/screens/MapScreen.h"
#include "tests/game/app/MenuTestSupport.h"
#include "tests/game/screens/ScreenOpenGL.h"
#include "tests/kova/render/GLWindowFixture.h"

#include <cstdlib>

namespace {

using namespace Kova;

class MapScreenGLTest : public KovaTest::MenuFixture {
protected:
    void TearDown() override
    {
        mWindow.reset();
        MenuFixture::TearDown();
    }
    std::unique_ptr<KovaTest::ScreenGLWindow> mWindow;
};

TEST_F(MapScreenGLTest, DrawnThroughOpenGLMatchesTheSoftwareGolden)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display (run under xvfb-run)";
    RandomSeed(4357); // whatever the screen takes from the game's generator, whichever tests ran before
    StartGame(120);
    if (!mApp)
        return;
    FinishIntro();
    MapScreen* map = ShowMapAfresh();
    ASSERT_NE(map, nullptr);
    map->mClock = 1234; // the state of the golden map_level120

    mWindow = std::make_unique<KovaTest::ScreenGLWindow>();
    ASSERT_NO_FATAL_FAILURE(mWindow->Open());
    KovaTest::ExpectNearGoldenPng(mWindow->DrawScreen(*mApp),
                                  std::string(KOVA_TEST_DIR) + "/game/screens/golden/map_level120.png");
}

} // namespace
