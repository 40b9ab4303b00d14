// The Challenge and Relax screen drawn through the OpenGL device (Mesa under
// Xvfb) looks like its software goldens: the restaurant front, the title
// sign and its lit words, the boxes with stars, scores and locks, the radio
// columns, the option and the badge panel.

#include "OruLib/TextUtil.h"
#include "game/app/TozzleProfile.h"
#include "game/levels/LevelParser.h"
#include "game/levels/LevelSettings.h"
#include "game/screens/ModeScreen.h"
#include "tests/game/app/MenuTestSupport.h"
#include "tests/game/screens/ScreenOpenGL.h"
#include "tests/game/screens/ScreenTestSupport.h"
#include "tests/kova/render/GLWindowFixture.h"

#include <cstdlib>

namespace {

using namespace Kova;

using KovaTest::kStageFiveLevel;

class ModeScreenGLTest : public KovaTest::MenuFixture {
protected:
    void TearDown() override
    {
        mWindow.reset();
        MenuFixture::TearDown();
    }
    /// The screen of the mode, its lights at rest, as the goldens hold it.
    /// Straight, without the transition: the app's own (dummy) window is
    /// gone once the OpenGL one is open, so the app must not present a frame.
    void Show(bool challenge)
    {
        mApp->mModeChallenge = challenge;
        mApp->ShowModeScreen();
        auto* screen = dynamic_cast<ModeScreen*>(mApp->mModeScreen);
        ASSERT_NE(screen, nullptr);
        screen->mLightTimers[0].mOn = screen->mLightTimers[1].mOn = false;
    }
    void ExpectNearGolden(const std::string& name)
    {
        KovaTest::ExpectNearGoldenPng(mWindow->DrawScreen(*mApp),
                                      std::string(KOVA_TEST_DIR) + "/game/screens/golden/" + name + ".png");
    }
    std::unique_ptr<KovaTest::ScreenGLWindow> mWindow;
};

TEST_F(ModeScreenGLTest, BothTabsDrawnThroughOpenGLMatchTheSoftwareGoldens)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display (run under xvfb-run)";
    RandomSeed(4357); // whatever the screen takes from the game's generator, whichever tests ran before
    // The profile of the software goldens: a gold, a bronze and an unmedalled box, a Relax badge.
    StartGame(kStageFiveLevel, false, [](TozzleProfile& p) {
        p.mChallengeBest = {100000, 0, 0, 0, 0, 0, 0, 0};
        p.mRelaxMoney[0] = 12000;
        p.mRelaxServed[0] = 1234;
    });
    if (!mApp)
        return;
    FinishIntro();
    const LevelParser& parser = *mApp->mGameParser;
    mProfile->mChallengeBest[1] = parser.GetLevel(parser.GetStageFirstLevel(12) + 1)->mMedalBronze;

    mWindow = std::make_unique<KovaTest::ScreenGLWindow>();
    ASSERT_NO_FATAL_FAILURE(mWindow->Open());
    ASSERT_NO_FATAL_FAILURE(Show(true));
    ExpectNearGolden("mode_challenge");
    ASSERT_NO_FATAL_FAILURE(Show(false));
    ExpectNearGolden("mode_relax");
}

} // namespace
