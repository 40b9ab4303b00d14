// The game's start, headless (SDL's dummy video and audio, software
// drawing) on the data set the build makes, warm (the files were read once
// before): the start-up data (LoadData), the start-up hook (manifest, the
// Init and LoadingScreen groups, music), the loading thread's work (the
// LoadingThread and Map groups), and the whole way from Init to the
// hand-over to the main menu. Per phase the time spent decoding pictures,
// making fonts and loading sounds, and, measured apart, parsing the
// manifest and extracting the thread's groups into their globals.
#include "KovaAppFramework/resources/ResourceHost.h"
#include "KovaAppFramework/resources/ResourceManager.h"
#include "game/app/LoadingScreen.h"
#include "game/app/MyApp.h"
#include "game/resources/ResourceIds.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

using namespace Kova;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// Time spent in the three kinds of resource loads.
struct LoadTimes {
    double mImages = 0;
    double mFonts = 0;
    double mSounds = 0;
};

class TimingResourceManager : public ResourceManager {
public:
    using ResourceManager::ResourceManager;
    bool LoadImageResource(ImageRes& res) override
    {
        auto t = Clock::now();
        bool ok = ResourceManager::LoadImageResource(res);
        mTimes.mImages += Ms(t);
        return ok;
    }
    bool LoadFontResource(FontRes& res) override
    {
        auto t = Clock::now();
        bool ok = ResourceManager::LoadFontResource(res);
        mTimes.mFonts += Ms(t);
        return ok;
    }
    bool LoadSoundResource(SoundRes& res, int soundId) override
    {
        auto t = Clock::now();
        bool ok = ResourceManager::LoadSoundResource(res, soundId);
        mTimes.mSounds += Ms(t);
        return ok;
    }
    LoadTimes mTimes;
};

struct DummyDrivers {
    DummyDrivers()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const auto folder = std::filesystem::temp_directory_path() / "pelmorra_bench_user";
        setenv("KOVA_DATA_DIR", folder.c_str(), 1);
    }
};

class BenchApp : private DummyDrivers, public MyApp {
public:
    BenchApp()
    {
        mCommandLineParsed = true;
        mDefaultIs3D = false;
        delete mResourceManager;
        mTiming = new TimingResourceManager(*GetResourceHost());
        mResourceManager = mTiming;
    }
    void EndProgram(int status) override
    {
        std::fprintf(stderr, "the game ended with status %d\n", status);
        std::exit(1);
    }
    void LoadData() override
    {
        auto t = Clock::now();
        MyApp::LoadData();
        mLoadDataMs = Ms(t);
    }
    void InitHook() override
    {
        auto t = Clock::now();
        MyApp::InitHook();
        mInitHookMs = Ms(t);
        mInitHookLoads = mTiming->mTimes;
    }
    void LoadingThreadProc() override
    {
        mThreadLoadsBefore = mTiming->mTimes;
        auto t = Clock::now();
        MyApp::LoadingThreadProc();
        mThreadMs = Ms(t);
    }

    TimingResourceManager* mTiming;
    double mLoadDataMs = 0;
    double mInitHookMs = 0;
    double mThreadMs = 0;
    LoadTimes mInitHookLoads;
    LoadTimes mThreadLoadsBefore;
};

// Runs the start once; false when something failed.
bool RunStart(benchmark::State& state, bool report)
{
    auto start = Clock::now();
    BenchApp app;
    app.Init();
    while (!app.mHandedOver) {
        if (!app.UpdateOnce() || Ms(start) > 60000)
            return false;
    }
    const double total = Ms(start);
    if (!report)
        return true;
    const LoadTimes& all = app.mTiming->mTimes;
    const LoadTimes& before = app.mThreadLoadsBefore;
    state.counters["total_ms"] = total;
    state.counters["loaddata_ms"] = app.mLoadDataMs;
    state.counters["inithook_ms"] = app.mInitHookMs;
    state.counters["inithook_images_ms"] = app.mInitHookLoads.mImages;
    state.counters["inithook_fonts_ms"] = app.mInitHookLoads.mFonts;
    state.counters["inithook_sounds_ms"] = app.mInitHookLoads.mSounds;
    state.counters["thread_ms"] = app.mThreadMs;
    state.counters["thread_images_ms"] = all.mImages - before.mImages;
    state.counters["thread_fonts_ms"] = all.mFonts - before.mFonts;
    state.counters["thread_sounds_ms"] = all.mSounds - before.mSounds;
    // Measured apart on the loaded manager: the same work the start does.
    auto t = Clock::now();
    ResourceManager manifest(*app.GetResourceHost());
    (void)manifest.ParseResourcesFile("properties/resources.xml");
    state.counters["manifest_ms"] = Ms(t);
    t = Clock::now();
    bool extracted = ResourceIds::ExtractGroup(*app.mResourceManager, "LoadingThread") &&
                     ResourceIds::ExtractGroup(*app.mResourceManager, "Map");
    state.counters["extract_ms"] = Ms(t);
    app.Shutdown();
    return extracted;
}

void BM_StartToHandOver(benchmark::State& state)
{
    std::filesystem::current_path(PELMORRA_BENCH_DATA_DIR);
    if (!RunStart(state, false)) { // warms the file cache
        state.SkipWithError("the start failed");
        return;
    }
    for (auto _ : state) {
        auto t = Clock::now();
        if (!RunStart(state, true)) {
            state.SkipWithError("the start failed");
            return;
        }
        state.SetIterationTime(Ms(t) / 1000.0);
    }
}
BENCHMARK(BM_StartToHandOver)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
