// The screens before and after a level drawn through the OpenGL device (Mesa
// under Xvfb) look like their software goldens: the begin-level characters
// page, the choice page and its roulette, and a perfect level's end with its
// badge, stars and panels.

#include "game/screens/ItemChooseDialog.h"
#include "tests/game/screens/LevelScreenFixtures.h"
#include "tests/game/screens/ScreenOpenGL.h"
#include "tests/kova/render/GLWindowFixture.h"

#include <cstdlib>
#include <memory>

namespace {

using namespace Kova;
using KovaTest::RunUpdates;
using KovaTest::ScreenGolden;

/// A fixture of the level screens with an OpenGL window opened on demand.
template <class Fixture> class WithGLWindow : public Fixture {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display (run under xvfb-run)";
        Fixture::SetUp();
    }
    void TearDown() override
    {
        mWindow.reset();
        Fixture::TearDown();
    }
    /// Draws the game through OpenGL and holds it against a golden.
    void ExpectNearGolden(const std::string& name)
    {
        if (!mWindow) {
            mWindow = std::make_unique<KovaTest::ScreenGLWindow>();
            ASSERT_NO_FATAL_FAILURE(mWindow->Open());
        }
        KovaTest::ExpectNearGoldenPng(mWindow->DrawScreen(*this->mApp), ScreenGolden(name));
    }
    std::unique_ptr<KovaTest::ScreenGLWindow> mWindow;
};

// One window per process (SDL's X11 video does not start twice), so one
// test per suite.
using BeginLevelCharactersGLTest = WithGLWindow<KovaTest::BeginLevelFixture>;
using BeginLevelChoiceGLTest = WithGLWindow<KovaTest::BeginLevelFixture>;
using EndLevelGLTest = WithGLWindow<KovaTest::EndLevelFixture>;

TEST_F(BeginLevelCharactersGLTest, ElevenTypes)
{
    BeginLevelScreen* screen = OpenElevenTypes();
    if (!mApp)
        return;
    ASSERT_NE(screen, nullptr);
    ExpectNearGolden("beginlevel_characters");
}

TEST_F(BeginLevelChoiceGLTest, ThreeOffersAndTheRoulette)
{
    BeginLevelScreen* screen = Open(7, 7);
    if (!mApp)
        return;
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(mApp->GetDialog(ItemChooseDialog::kId), nullptr);
    ExpectNearGolden("beginlevel_choice");
    KovaTest::ClickWidget(*mApp, screen->mRandomButton);
    ASSERT_TRUE(RunUpdates(*mApp, 60));
    ExpectNearGolden("beginlevel_roulette");
}

TEST_F(EndLevelGLTest, PerfectLevelAtItsEnd)
{
    EndLevelScreen* screen = ShowPerfectLevel();
    if (!mApp)
        return;
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd(screen));
    ExpectNearGolden("endlevel_perfect");
}

} // namespace
