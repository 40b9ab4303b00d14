// The harness itself: two runs with one seed agree, and drawing frames
// changes nothing of the play.

#include "game/board/Particle.h"
#include "tests/game/harness/BoardHarness.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;
using KovaTest::BoardHarness;
using KovaTest::ScriptedLevel;
using KovaTest::ScriptStation;

// A level whose board has stations, money popups, hearts and rising texts.
std::string PlayOnce(uint32_t seed, bool render)
{
    BoardHarness h(seed);
    ScriptedLevel level;
    level.mSettings.mId = "harness";
    level.mSettings.mEarningGoal = 50;
    level.mBuild = [](Board& b) {
        // The stations stand at x = 100, 250 and 400, all at y = 200.
        for (int i = 0; i < 3; ++i)
            b.mTargets.emplace_back(new ScriptStation(100 + 150 * i, 200));
        RefHandle<Customer> waiting(new Customer);
        b.mQueue.push_back(waiting);
    };
    h.Start(h.AddLevel(level));
    std::string lines;
    for (int round = 0; round < 6; ++round) {
        h.mBoard->GetParticleMgr().AddMoneyPopup(FPoint(300.0f + float(round), 300), 20 + round);
        RefHandle<Particle> heart(new Particle(PARTICLE_HEART));
        heart->mX = 400;
        heart->mY = 400;
        heart->mPhase = round * 30;
        h.mBoard->GetParticleMgr().AddParticle(heart.Get());
        h.mBoard->AddFloatingText("+10", 200, 300, 0);
        h.mBoard->AddMoney(10);
        // Click x runs from 100 to 350 in steps of 50, so rounds 0 and 3 land on the base
        // positions of the first two stations. Click itself runs one update, which makes 41 a
        // round with the Tick below.
        h.Click(100 + round * 50, 200);
        h.Tick(40);
        if (render) {
            // StateHash draws from a copy of the generator, so hashing leaves the play alone,
            // while a random number used up by drawing would change the second hash.
            const uint64_t before = h.StateHash();
            h.RenderFrame();
            EXPECT_EQ(h.StateHash(), before);
        }
        // Taken after every round, so runs that part midway differ even if they end alike.
        lines += h.ResultJson() + "\n";
    }
    return lines;
}

TEST(BoardHarnessTest, OneSeedGivesOneRunAndDrawingChangesNothing)
{
    const std::string first = PlayOnce(42, false);
    // Only the second run draws, so this one comparison covers both repeatability and drawing.
    EXPECT_EQ(PlayOnce(42, true), first);
    EXPECT_NE(PlayOnce(43, false), first); // the sparkles draw from the generator
    EXPECT_NE(first.find("\"level\":\"harness\""), std::string::npos);
}

TEST(BoardHarnessTest, FramesAreSavedAsPng)
{
    BoardHarness h;
    ScriptedLevel level;
    level.mBuild = [](Board& b) { b.mTargets.emplace_back(new ScriptStation(400, 300)); };
    h.Start(h.AddLevel(level));
    auto frame = h.RenderFrame();
    // Pixels lie row by row, 800 to a row: index 240400 is (400, 300), the station's base
    // position, in its fill colour at full alpha.
    EXPECT_EQ(frame->GetBits()[300 * 800 + 400], 0xFF4080C0u);
    const std::string path = ::testing::TempDir() + "board_frame.png";
    EXPECT_TRUE(BoardHarness::SavePng(*frame, path));
}

} // namespace
