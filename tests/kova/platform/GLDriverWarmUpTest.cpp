// The OpenGL driver loaded ahead: started only when SDL is going to take
// its X11 driver, and ended cleanly whether or not an X server answers.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "KovaAppFramework/platform/sdl/GLDriverWarmUp.h"
#include "KovaAppFramework/platform/sdl/PlatformSDL.h"
#include "tests/kova/platform/ScopedEnv.h"

namespace {

using KovaTest::ScopedEnv;

/// Opens the platform's decision to the tests.
class DecidingPlatform : public Kova::PlatformSDL {
public:
    using PlatformSDL::WillUseX11;
};

struct DriverCase {
    const char* mName;
    const char* mDisplay;
    const char* mWantedDriver;
    bool mX11;
};

class WarmUpChoiceTest : public ::testing::TestWithParam<DriverCase> {};

TEST_P(WarmUpChoiceTest, OnlyWhenSdlWillTakeX11)
{
    const DriverCase& c = GetParam();
    ScopedEnv display("DISPLAY", c.mDisplay);
    ScopedEnv driver("SDL_VIDEODRIVER", c.mWantedDriver);
    EXPECT_EQ(DecidingPlatform::WillUseX11(), c.mX11);
}

INSTANTIATE_TEST_SUITE_P(GLDriverWarmUpTest, WarmUpChoiceTest,
                         ::testing::Values(DriverCase{"NoDisplay", "", "", false},
                                           DriverCase{"DisplayAndNoChoice", ":99", "", true},
                                           DriverCase{"DisplayAndX11", ":99", "x11", true},
                                           DriverCase{"DisplayAndDummy", ":99", "dummy", false},
                                           DriverCase{"DisplayAndWayland", ":99", "wayland", false},
                                           DriverCase{"X11WithoutDisplay", "", "x11", false}),
                         [](const auto& info) { return std::string(info.param.mName); });

TEST(GLDriverWarmUpTest, EndsWhetherOrNotAServerAnswers)
{
    {
        // The X server of the test run when there is one: the driver loads and stays usable.
        Kova::GLDriverWarmUp warmUp;
    }
    {
        ScopedEnv display("DISPLAY", ":4711");
        Kova::GLDriverWarmUp noServer; // nothing answers: the thread ends at once
    }
    SUCCEED();
}

} // namespace
