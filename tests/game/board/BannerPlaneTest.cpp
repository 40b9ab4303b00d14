// The banner plane's flight, engine fade and hand-over to the returning
// robot, the robot's exit with and without a tip meter, and the pilot's head.

#include "game/board/BannerPlane.h"
#include "game/resources/ResourceIds.h"
#include "tests/game/harness/BoardHarness.h"

#include <gtest/gtest.h>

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

} // namespace
