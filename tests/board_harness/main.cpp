// board_harness: plays scripted levels on the real board for manual runs and
// prints one JSON line per level.
//   board_harness [--seed N] [--ticks N] [--png PATH]
// --ticks: ticks per level (default 3000); --png: writes the last frame.

#include "tests/game/harness/BoardHarness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace Kova;
using KovaTest::BoardHarness;
using KovaTest::ScriptedLevel;
using KovaTest::ScriptStation;

// The demonstration levels: a kitchen row in each mode.
std::vector<ScriptedLevel> DemoLevels()
{
    std::vector<ScriptedLevel> levels;
    const char* names[] = {"adventure", "challenge", "relax"};
    const int modes[] = {LEVEL_MODE_ADVENTURE, LEVEL_MODE_CHALLENGE, LEVEL_MODE_RELAX};
    for (int i = 0; i < 3; ++i) {
        ScriptedLevel level;
        level.mSettings.mId = names[i];
        level.mSettings.mMode = modes[i];
        level.mSettings.mStage = 1;
        level.mSettings.mStageLevel = i + 1;
        level.mBuild = [](Board& b) {
            for (int s = 0; s < 5; ++s)
                b.mTargets.emplace_back(new ScriptStation(120 + 140 * s, 250));
        };
        levels.push_back(level);
    }
    return levels;
}

} // namespace

int main(int argc, char** argv)
{
    uint32_t seed = 1;
    int ticks = 3000;
    std::string png;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seed"))
            seed = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (!std::strcmp(argv[i], "--ticks"))
            ticks = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--png"))
            png = argv[i + 1];
    }
    BoardHarness harness(seed);
    for (const ScriptedLevel& level : DemoLevels())
        harness.AddLevel(level);
    for (int index = 0; index < 3; ++index) {
        harness.Start(index);
        for (int t = 0; t < ticks && harness.mBoard->mRunning; ++t) {
            if (t % 50 == 0)
                harness.mBoard->GetParticleMgr().AddMoneyPopup(FPoint(400, 300), 10);
            harness.Tick();
        }
        std::printf("%s\n", harness.ResultJson().c_str());
    }
    if (!png.empty()) {
        auto frame = harness.RenderFrame();
        if (!BoardHarness::SavePng(*frame, png)) {
            std::fprintf(stderr, "board_harness: cannot write %s\n", png.c_str());
            return 1;
        }
    }
    return 0;
}
