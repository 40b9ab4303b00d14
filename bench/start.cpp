// The game's start, headless (SDL's dummy video and audio, software
// drawing) on the data set the build makes, warm (the files were read once
// before): the start-up data (LoadData), the start-up hook (manifest, the
// Init and LoadingScreen groups, music), the loading thread's work (the
// LoadingThread and Map groups), and the whole way from Init to the
// hand-over to the main menu. Per phase the time spent decoding pictures,
// making fonts and loading sounds, and, measured apart, parsing the
// manifest and extracting the thread's groups into their globals.
// Then the main menu: the process's CPU while it idles in the real loop, the
// menu's software draw, and a frame of the bun transition.
#include "KovaAppFramework/app/AppHosts.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/resources/ResourceHost.h"
#include "KovaAppFramework/resources/ResourceManager.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "KovaAppFramework/widgets/controls/ButtonWidget.h"
#include "KovaAppFramework/widgets/dialogs/Dialog.h"
#include "KovaAppFramework/widgets/profiles/ProfileMgr.h"
#include "game/app/LoadingScreen.h"
#include "game/app/MainMenu.h"
#include "game/app/MyApp.h"
#include "game/app/TransitionScreen.h"
#include "game/resources/ResourceIds.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

// A resource host of the application's kind, held by the manager it serves
// so that it lives exactly as long.
struct OwnResourceHost {
    explicit OwnResourceHost(KovaAppBase& app) : mOwnHost(app) {}
    AppResourceHost mOwnHost;
};

class TimingResourceManager : private OwnResourceHost, public ResourceManager {
public:
    explicit TimingResourceManager(KovaAppBase& app) : OwnResourceHost(app), ResourceManager(mOwnHost) {}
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
        mTiming = new TimingResourceManager(*this);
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

// Updates a started application until the loading screen hands over.
bool RunToHandOver(BenchApp& app)
{
    auto start = Clock::now();
    while (!app.mHandedOver) {
        if (!app.UpdateOnce() || Ms(start) > 60000)
            return false;
    }
    return true;
}

// Runs the start once; false when something failed.
bool RunStart(benchmark::State& state, bool report)
{
    auto start = Clock::now();
    BenchApp app;
    app.Init();
    if (!RunToHandOver(app))
        return false;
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
    AppResourceHost host(app);
    ResourceManager manifest(host);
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

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The game started, handed over and the menu's intro played out.
class MenuFixture : public benchmark::Fixture {
public:
    void SetUp(benchmark::State& state) override
    {
        std::filesystem::current_path(PELMORRA_BENCH_DATA_DIR);
        mApp = std::make_unique<BenchApp>();
        mApp->Init();
        bool ok = RunToHandOver(*mApp);
        // A first start asks for the player's name: take the one proposed.
        if (Dialog* name = mApp->GetDialog(ProfileDialogNewName))
            Click(name->mYesButton.get());
        for (int i = 0; ok && i <= MainMenu::kIntroEnd; ++i)
            ok = mApp->UpdateOnce();
        if (!ok || !mApp->mMainMenu)
            state.SkipWithError("the game did not reach the main menu");
        mScreen = std::make_unique<MemoryImage>();
        mScreen->Create(mApp->mWidth, mApp->mHeight);
        // Opaque, as the software screen is.
        Graphics g(mScreen.get());
        g.SetColor(Color(0, 0, 0));
        g.FillRect(0, 0, mApp->mWidth, mApp->mHeight);
    }
    void TearDown(benchmark::State&) override
    {
        // The fixture outlives main: nothing of the game may stay behind.
        mScreen.reset();
        mApp->Shutdown();
        mApp.reset();
    }
    // A click in the middle of a widget, through the widget manager.
    void Click(Widget* widget)
    {
        const Point at = widget->GetAbsolutePosition();
        const int x = at.mX + widget->mWidth / 2;
        const int y = at.mY + widget->mHeight / 2;
        mApp->mWidgetManager->MouseMove(x, y);
        mApp->mWidgetManager->MouseDown(x, y, 1);
        mApp->mWidgetManager->MouseUp(x, y, 1);
    }
    // Draws the whole screen in software; returns the milliseconds taken.
    double TimedDraw()
    {
        Graphics g(mScreen.get());
        auto t = Clock::now();
        mApp->mWidgetManager->DrawAllTo(&g);
        return Ms(t);
    }

    std::unique_ptr<BenchApp> mApp;
    std::unique_ptr<MemoryImage> mScreen;
};

// Share of one core the process uses over ten seconds of the real loop at the
// menu (the drawing thread and timers included).
BENCHMARK_DEFINE_F(MenuFixture, IdleAtMenu)(benchmark::State& state)
{
    for (auto _ : state) {
        mApp->mRunning = true;
        mApp->mLoopActive = true;
        const double cpu = ProcessCpuSeconds();
        const auto start = Clock::now();
        while (Ms(start) < 10000 && mApp->StepMainLoop())
            ;
        state.counters["cpu_percent"] = (ProcessCpuSeconds() - cpu) / (Ms(start) / 1000.0) * 100.0;
        state.SetIterationTime(Ms(start) / 1000.0);
    }
}
BENCHMARK_REGISTER_F(MenuFixture, IdleAtMenu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_DEFINE_F(MenuFixture, MenuDraw)(benchmark::State& state)
{
    TimedDraw(); // the menu's cache is made by the first draw
    for (auto _ : state)
        state.SetIterationTime(TimedDraw() / 1000.0);
}
BENCHMARK_REGISTER_F(MenuFixture, MenuDraw)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A frame at clock 10, the buns moving over the menu.
BENCHMARK_DEFINE_F(MenuFixture, TransitionFrame)(benchmark::State& state)
{
    auto* play = static_cast<MainMenu*>(mApp->mMainMenu)->GetButton(MainMenu::kPlay);
    Click(play);
    for (int i = 0; i < 10 && mApp->mTransition; ++i)
        mApp->UpdateOnce();
    if (!mApp->mTransition) {
        state.SkipWithError("Play ran no transition");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(TimedDraw() / 1000.0);
}
BENCHMARK_REGISTER_F(MenuFixture, TransitionFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
