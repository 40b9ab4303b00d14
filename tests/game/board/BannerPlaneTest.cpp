// The banner plane's flight, engine fade and hand-over to the returning
// robot, the robot's exit with and without a tip meter, the pilot's head and
// the banner's ends around the passing waves.

#include "game/board/BannerPlane.h"
#include "game/resources/ResourceIds.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/harness/BoardHarness.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace Kova;
using KovaTest::BoardHarness;
using KovaTest::ScriptedLevel;

TEST(BannerPlaneTest, FlightOfATwoHundredPixelBanner)
{
    BoardHarness h;
    h.Start(h.AddLevel(ScriptedLevel{}));
    ParticleMgr& manager = h.mBoard->GetParticleMgr();
    RefHandle<TBPlane> plane(new TBPlane(h.mBoard, "hello"));
    plane->mBannerLength = 200 - 32;
    plane->mAge = -20;
    manager.AddParticle(plane.Get());
    int running = 0, fadeFrom = -1, endedOn = -1;
    for (int update = 1; update <= 700 && endedOn < 0; ++update) {
        const bool wasRunning = plane->mAge >= -1;
        manager.Update();
        running += wasRunning ? 1 : 0;
        if (fadeFrom < 0 && plane->mBannerLength + plane->mPlaneX + 2 + 241 < 50)
            fadeFrom = running;
        if (manager.FindParticleOfKind(PARTICLE_NONE) != plane.Get())
            endedOn = running;
    }
    EXPECT_EQ(fadeFrom, 606);
    EXPECT_EQ(endedOn, 631);
    const auto records = h.mSounds.Records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0].mSoundId, SOUND_AIRPLANE);
    EXPECT_TRUE(records[0].mLooping);
    EXPECT_TRUE(records[0].mReleased);
    // The returning robot waits its 20 ticks, then flies home.
    ASSERT_EQ(manager.GetCount(), 1u);
    auto* back = dynamic_cast<TBExit*>(manager.mParticles[0].Get());
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->mOutgoing);
    EXPECT_EQ(back->mAge, -19); // a particle added during an update runs in that pass
}

TEST(BannerPlaneTest, ExitWithoutAMeterGoesStraightToThePlane)
{
    BoardHarness h;
    h.Start(h.AddLevel(ScriptedLevel{}));
    ParticleMgr& manager = h.mBoard->GetParticleMgr();
    manager.AddParticle(new TBExit(h.mBoard, "hi", true));
    manager.Update();
    ASSERT_EQ(manager.GetCount(), 1u);
    EXPECT_NE(dynamic_cast<TBPlane*>(manager.mParticles[0].Get()), nullptr);
    EXPECT_EQ(manager.mParticles[0]->mAge, -19);
}

TEST(BannerPlaneTest, OutgoingRobotWaitsForAFullMeterThenFlies)
{
    BoardHarness h;
    ScriptedLevel level;
    level.mBuild = [](Board& b) {
        b.mTipMeter = new TipMeter(&b);
        b.mTipMeter->SetPosition(700, 100);
        b.mTargets.emplace_back(b.mTipMeter.Get());
    };
    h.Start(h.AddLevel(level));
    ParticleMgr& manager = h.mBoard->GetParticleMgr();
    RefHandle<TBExit> exit(new TBExit(h.mBoard, "hi", true));
    EXPECT_EQ(exit->mLifetime, 30);
    EXPECT_EQ(exit->mFromX, 720.0f) << "the robot's home moves with the meter";
    EXPECT_EQ(exit->mToX, 850.0f);
    manager.AddParticle(exit.Get());
    manager.Update(); // the meter was empty: it fills and the robot waits
    EXPECT_EQ(exit->mAge, 0);
    EXPECT_EQ(h.mBoard->mTipMeter->GetFill(), 1.0f);
    for (int i = 0; i < 29; ++i)
        manager.Update();
    EXPECT_FALSE(h.mBoard->mTipMeter->mRobotShown);
    EXPECT_EQ(manager.FindParticleOfKind(PARTICLE_NONE), exit.Get());
    manager.Update();
    EXPECT_NE(dynamic_cast<TBPlane*>(manager.FindParticleOfKind(PARTICLE_NONE)), nullptr);
}

TEST(BannerPlaneTest, PilotHeadTurnsOverTheMiddle)
{
    const std::pair<int, int> cases[] = {{0, 0},   {23, 0},  {24, 0},  {49, 2},  {73, 4},  {74, 5},
                                         {573, 5}, {574, 5}, {599, 2}, {623, 0}, {624, 0}, {850, 0}};
    for (const auto& [x, cel] : cases)
        EXPECT_EQ(PilotHeadCel(x), cel) << x;
}

// Plain-coloured banner pieces, so that every pixel tells which piece is on top.
struct BannerPieces
{
    static constexpr uint32_t kLeft = 0xFFFF0000u, kMid = 0xFF00FFFFu, kRight = 0xFF0000FFu;
    static constexpr uint32_t kWave = 0xFFFFFFFFu, kWaveLeft = 0xFF00FF00u, kWaveRight = 0xFFFFFF00u;
    BannerPieces()
    {
        using KovaTest::MakeSolidImage;
        mPictures.Set(IMAGE_TBP_BANNER_LEFT_ID, MakeSolidImage(28, 32, kLeft));
        mPictures.Set(IMAGE_TBP_BANNER_MID_ID, MakeSolidImage(8, 32, kMid));
        mPictures.Set(IMAGE_TBP_BANNER_RIGHT_ID, MakeSolidImage(28, 32, kRight));
        mPictures.Set(IMAGE_TBP_BANNER_WAVE_ID, MakeSolidImage(24, 40, kWave));
        mPictures.Set(IMAGE_TBP_BANNER_WAVE_LEFT_ID, MakeSolidImage(24, 40, kWaveLeft));
        mPictures.Set(IMAGE_TBP_BANNER_WAVE_RIGHT_ID, MakeSolidImage(24, 40, kWaveRight));
        for (ResourceId id : {IMAGE_TBP_PLANE_ID, IMAGE_TBP_PROP_ID, IMAGE_TBP_HEAD_ID})
            mPictures.Set(id, MakeSolidImage(1, 1, 0));
    }
    KovaTest::ResourcePictures mPictures;
};

// With the plane at (0, 0) and a 200-pixel banner: bx = 111, the banner is
// clipped from x 139 on, its top at y 13, the right end at x 403.
uint32_t BannerPixelAt(float leftWave, float rightWave, int x, int y)
{
    TBPlane plane(nullptr, "");
    plane.mBannerLength = 200;
    plane.mPlaneX = plane.mPlaneY = 0;
    plane.mWaves[0] = {leftWave};
    plane.mWaves[1] = {rightWave};
    MemoryImage canvas;
    canvas.Create(460, 80);
    Graphics g(&canvas);
    g.SetColor(Color(0, 0, 0));
    g.FillRect(0, 0, 460, 80);
    plane.Draw(g);
    return canvas.GetBits()[y * 460 + x];
}

TEST(BannerPlaneTest, EndsShowTheirWavePieceOnceTheWaveIsHalfThrough)
{
    BannerPieces pieces;
    // Left waves start at -20 and right waves at 200 - 24 + 100 = 276; the wave pieces
    // stand at bx + 28 = 139 and end + 7 = 410, lifted by at most 3 pixels.
    struct Case
    {
        float mLeftWave, mRightWave;
        int mX, mY;
        uint32_t mWant;
        const char* mWhy;
    };
    const Case cases[] = {
        {-15, 276, 145, 30, BannerPieces::kMid, "the left wave has moved 5 of 12 pixels: the plain end"},
        {-7, 276, 145, 30, BannerPieces::kWaveLeft, "13 pixels in: the left end's wave piece"},
        {-15, 286, 428, 30, BannerPieces::kRight, "the right wave 10 pixels in: the plain end"},
        {-15, 289, 415, 30, BannerPieces::kWaveRight, "13 pixels in: the right end's wave piece"},
        {-15, 286, 404, 30, BannerPieces::kWave, "the right end leaves out the wave passing it"},
    };
    // Drawing may round a channel by one.
    auto near = [](uint32_t a, uint32_t b) {
        for (int shift = 0; shift < 32; shift += 8)
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2)
                return false;
        return true;
    };
    for (const Case& c : cases) {
        const uint32_t got = BannerPixelAt(c.mLeftWave, c.mRightWave, c.mX, c.mY);
        EXPECT_TRUE(near(got, c.mWant)) << c.mWhy << ": " << std::hex << got << " for " << c.mWant;
    }
}

} // namespace
