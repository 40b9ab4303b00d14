// board_harness: plays levels on the real board for manual runs and prints
// one JSON line per level.
//   board_harness [--seed N] [--ticks N] [--png PATH]
//   board_harness --layout FILE --customers SET [--seed N] [--ticks N] [--png PATH]
//                 [--frames] (--autoplay [--record DEMO] | --play DEMO)
//   board_harness --game levels/Game.xml [--level N] [--meal M] [--all-meals] [--seed N] [--ticks N]
//                 [--png PATH] --autoplay
// Without --layout: three scripted demonstration levels, one per mode.
// With --layout: one level in that kitchen (a layout file of the game's
// data, e.g. levels/kitchen_lunch.xml) with a customer set made in code
// ("lunch12", "breakfast12", "dinner12"), played by the autoplayer through
// mouse moves and presses, or by a recorded demo. --frames draws a frame
// every tick (the results do not change); --ticks is the tick limit per
// level (default 3000, with --layout or --game 60000). With --game: level N
// (from 0) of the game file, loaded as the game loads it, autoplayed; a
// Challenge or Relax level takes the mode screen's meal M (0-2, 3 rotating)
// and all-meals option. Its line also gives the waiting line's shortest and
// longest length.

#include "tests/game/harness/AutoPlayer.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/harness/GameFileLevels.h"
#include "tests/game/harness/InputLog.h"
#include "tests/game/harness/KitchenLevels.h"
#include "tests/game/kitchen/MachinePictures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace Kova;
using KovaTest::BoardHarness;
using KovaTest::ScriptedLevel;
using KovaTest::ScriptStation;

struct Options
{
    uint32_t mSeed = 1;
    int mTicks = -1;
    std::string mPng;
    std::string mLayout;
    std::string mCustomers;
    std::string mRecord;
    std::string mPlay;
    std::string mGame;
    int mLevel = 0;
    int mMeal = 3;
    bool mAllMeals = false;
    bool mAutoplay = false;
    bool mFrames = false;
};

int Usage(const char* why)
{
    std::fprintf(stderr, "board_harness: %s\n", why);
    return 2;
}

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

bool SavePngIfAsked(BoardHarness& harness, const std::string& png)
{
    if (png.empty())
        return true;
    auto frame = harness.RenderFrame();
    if (BoardHarness::SavePng(*frame, png))
        return true;
    std::fprintf(stderr, "board_harness: cannot write %s\n", png.c_str());
    return false;
}

int RunDemoLevels(const Options& o)
{
    const int ticks = o.mTicks < 0 ? 3000 : o.mTicks;
    BoardHarness harness(o.mSeed);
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
    return SavePngIfAsked(harness, o.mPng) ? 0 : 1;
}

bool ReadDemo(const std::string& path, std::vector<KovaTest::InputEvent>& events)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "board_harness: cannot read %s\n", path.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!KovaTest::ParseInputLog(text.str(), events, error)) {
        std::fprintf(stderr, "board_harness: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

int RunKitchenLevel(const Options& o)
{
    const auto customers = KovaTest::FindCustomerSet(o.mCustomers);
    if (!customers)
        return Usage(("unknown customer set: " + o.mCustomers).c_str());
    std::vector<KovaTest::InputEvent> demo;
    if (!o.mPlay.empty() && !ReadDemo(o.mPlay, demo))
        return 1;
#if !defined(PELMORRA_PAK)
    return Usage("this build makes no game data");
#else
    KovaTest::MachinePictures pictures(PELMORRA_PAK, PELMORRA_DATA_DIR);
    if (!pictures.Ready()) {
        std::fprintf(stderr, "board_harness: %s\n", pictures.Error().c_str());
        return 1;
    }
    const int ticks = o.mTicks < 0 ? 60000 : o.mTicks;
    std::string error;
    int code = 0;
    {
        BoardHarness harness(o.mSeed);
        harness.Start(harness.AddLevel(KovaTest::KitchenLevel(o.mLayout, *customers, &error)));
        if (!error.empty()) {
            std::fprintf(stderr, "board_harness: %s\n", error.c_str());
            return 1;
        }
        if (o.mFrames)
            harness.mOnTick = [&harness] { (void)harness.RenderFrame(); };
        std::vector<KovaTest::InputEvent> recorded;
        if (!o.mRecord.empty())
            harness.mRecord = &recorded;
        if (o.mAutoplay) {
            KovaTest::AutoPlayer player(harness);
            player.mDishStarters = customers->mDishStarters;
            player.Play(ticks);
        } else {
            harness.Replay(demo, ticks);
        }
        harness.mOnTick = nullptr;
        std::printf("%s\n", harness.ResultJson().c_str());
        if (!o.mRecord.empty()) {
            std::ofstream out(o.mRecord, std::ios::binary);
            out << KovaTest::FormatInputLog(recorded);
            if (!out.flush()) {
                std::fprintf(stderr, "board_harness: cannot write %s\n", o.mRecord.c_str());
                code = 1;
            }
        }
        if (!SavePngIfAsked(harness, o.mPng))
            code = 1;
        harness.mBoard->mTargets.clear();
    }
    return code;
#endif
}

// One level of a game file, loaded as the game loads it and autoplayed.
int RunGameLevel(const Options& o)
{
#if !defined(PELMORRA_PAK)
    return Usage("this build makes no game data");
#else
    KovaTest::MachinePictures pictures(PELMORRA_PAK, PELMORRA_DATA_DIR);
    if (!pictures.Ready()) {
        std::fprintf(stderr, "board_harness: %s\n", pictures.Error().c_str());
        return 1;
    }
    KovaTest::GameFileLevels levels(PELMORRA_DATA_DIR, o.mGame);
    if (!levels.Ready()) {
        std::fprintf(stderr, "board_harness: %s\n", levels.Error().c_str());
        return 1;
    }
    BoardHarness harness(o.mSeed);
    harness.mBoard->mLevelParser = &levels.Parser();
    // The choices the mode screen hands the run, for Challenge and Relax levels.
    harness.mApp.mProfile->mRunModeMeal = o.mMeal;
    harness.mApp.mProfile->mRunModeOption = o.mAllMeals;
    harness.Start(o.mLevel);
    if (!harness.mBoard->mRunning) {
        std::fprintf(stderr, "board_harness: %s\n", levels.Parser().GetErrorText().ToNarrow().c_str());
        harness.mBoard->mTargets.clear();
        return 1;
    }
    KovaTest::AutoPlayer player(harness);
    player.mDishStarters = {Kova::ITEM_BottomBun, Kova::ITEM_PlateEntreeSmall};
    // The waiting line's shortest and longest length after each tick (the
    // first tick tops up a mode level's first batch).
    size_t shortest = SIZE_MAX, longest = 0;
    harness.mOnTick = [&] {
        shortest = std::min(shortest, harness.mBoard->mQueue.size());
        longest = std::max(longest, harness.mBoard->mQueue.size());
    };
    player.Play(o.mTicks < 0 ? 60000 : o.mTicks);
    harness.mOnTick = nullptr;
    std::string json = harness.ResultJson();
    json.insert(json.size() - 1, ",\"queue\":[" + std::to_string(shortest) + "," + std::to_string(longest) + "]");
    std::printf("%s\n", json.c_str());
    const int code = SavePngIfAsked(harness, o.mPng) ? 0 : 1;
    harness.mBoard->mTargets.clear();
    return code;
#endif
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--autoplay") {
            o.mAutoplay = true;
            continue;
        }
        if (arg == "--frames") {
            o.mFrames = true;
            continue;
        }
        if (arg == "--all-meals") {
            o.mAllMeals = true;
            continue;
        }
        if (i + 1 >= argc)
            return Usage(("missing value after " + arg).c_str());
        const char* value = argv[++i];
        if (arg == "--seed")
            o.mSeed = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
        else if (arg == "--ticks")
            o.mTicks = std::atoi(value);
        else if (arg == "--png")
            o.mPng = value;
        else if (arg == "--layout")
            o.mLayout = value;
        else if (arg == "--game")
            o.mGame = value;
        else if (arg == "--level")
            o.mLevel = std::atoi(value);
        else if (arg == "--meal")
            o.mMeal = std::atoi(value);
        else if (arg == "--customers")
            o.mCustomers = value;
        else if (arg == "--record" || arg == "-record")
            o.mRecord = value;
        else if (arg == "--play" || arg == "-play")
            o.mPlay = value;
        else
            return Usage(("unknown option " + arg).c_str());
    }
    if (!o.mGame.empty())
        return o.mAutoplay ? RunGameLevel(o) : Usage("--game needs --autoplay");
    if (o.mLayout.empty())
        return RunDemoLevels(o);
    if (o.mCustomers.empty())
        return Usage("--layout needs --customers");
    if (o.mAutoplay == !o.mPlay.empty())
        return Usage("--layout needs one of --autoplay and --play");
    return RunKitchenLevel(o);
}
