// The robot's attention blink drawn with the game's pictures: over the robot
// hovering at rest above the tip meter, the blink's picture darkens the
// robot's two lit eyes and changes nothing else of it. With
// KOVA_ROBOT_SHOTS=<folder> the test also writes both phases at 1:1.

#include "game/items/SpecialItems.h"
#include "game/kitchen/TipMeter.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "tests/game/kitchen/MachinePictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace Kova;

constexpr int kMeterShotW = 120, kMeterShotH = 260;
constexpr uint32_t kBackground = 0xFF807060u;

int Channel(uint32_t p, int shift)
{
    return int((p >> shift) & 0xFF);
}

// The robot's lit eye colour: cyan.
bool IsLitEye(uint32_t p)
{
    return Channel(p, 16) < 140 && Channel(p, 8) > 200 && Channel(p, 0) > 200;
}

// The robot's visor or its eyes: dark, or the cyan of the eyes blended into
// the visor at their edges. The chrome round them is a light grey, the ears
// orange, the background brown.
bool IsEyeOrVisor(uint32_t p)
{
    const bool dark = std::max({Channel(p, 16), Channel(p, 8), Channel(p, 0)}) < 110;
    return dark || Channel(p, 0) - Channel(p, 16) >= 40;
}

bool PixelDiffers(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > 4)
            return true;
    return false;
}

std::vector<uint32_t> DrawMeter(TipMeter& meter)
{
    MemoryImage image;
    image.Create(kMeterShotW, kMeterShotH);
    Graphics g(&image);
    g.SetColor(Color(kBackground));
    g.FillRect(0, 0, kMeterShotW, kMeterShotH);
    // The robot's flame flickers by the system generator: the same flicker in both phases.
    std::srand(1);
    meter.Draw(g);
    return {image.GetBits(), image.GetBits() + size_t(kMeterShotW) * kMeterShotH};
}

class TipMeterPictureTest : public KovaTest::MachinePicturesTest
{
};

TEST_F(TipMeterPictureTest, TheBlinkDarkensTheRestingRobotsEyesOnly)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    ASSERT_NE(IMAGE_TOZZLEBOT_DARKEYES, nullptr);
    RefHandle<TipMeter> meter(new TipMeter());
    meter->AddTip(1000);
    for (int t = 0; t < 200 && meter->mRise < 20; ++t)
        meter->Update();
    ASSERT_EQ(meter->mRise, 20) << "the robot has risen";
    meter->mAttentionTicks = 10; // the blink's off phase: (ticks / 10) odd
    const std::vector<uint32_t> open = DrawMeter(*meter);
    meter->mAttentionTicks = 20; // its on phase: (ticks / 10) even
    const std::vector<uint32_t> blink = DrawMeter(*meter);
    if (const char* shots = std::getenv("KOVA_ROBOT_SHOTS")) {
        KovaTest::WritePicturePng(open.data(), kMeterShotW, kMeterShotH, std::string(shots) + "/robot_eyes_open.png");
        KovaTest::WritePicturePng(blink.data(), kMeterShotW, kMeterShotH, std::string(shots) + "/robot_eyes_dark.png");
    }

    // The robot's picture with the hover's reach round it; the meter, its
    // label and its button, which blink too, stand below.
    Rect robot = meter->mRobotItem->GetHitRect();
    robot = Rect(robot.mX - 5, robot.mY - 5, robot.mWidth + 10, robot.mHeight + 10);
    ASSERT_LE(robot.mY + robot.mHeight, 209);
    int litOpen = 0, litBlink = 0, changed = 0, changedOffTheFace = 0;
    for (int y = std::max(robot.mY, 0); y < robot.mY + robot.mHeight; ++y)
        for (int x = std::max(robot.mX, 0); x < std::min(robot.mX + robot.mWidth, kMeterShotW); ++x) {
            const size_t i = size_t(y) * kMeterShotW + size_t(x);
            litOpen += IsLitEye(open[i]);
            litBlink += IsLitEye(blink[i]);
            if (!PixelDiffers(open[i], blink[i]))
                continue;
            ++changed;
            changedOffTheFace += !IsEyeOrVisor(open[i]);
        }
    EXPECT_GT(litOpen, 10) << "the resting robot's eyes are lit";
    EXPECT_EQ(litBlink, 0) << "lit eye pixels left during the blink";
    EXPECT_GT(changed, 0);
    EXPECT_EQ(changedOffTheFace, 0) << "the blink draws outside the robot's eyes and visor (" << changed
                                    << " pixels changed in all)";
#endif
}

} // namespace
