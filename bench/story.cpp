// The story, on the data set the build makes, headless with software
// drawing: reading the story file (aim at most 5 ms; read with the string
// tables at start-up and on a change of language), showing a panel whose
// picture is not loaded yet (aim at most 20 ms; a page turn), and one update
// and draw of the ending's ship scene (aim at most 2 ms; every frame).
#include "BenchGame.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "game/progress/StoryParser.h"
#include "game/screens/StoryDialog.h"
#include "game/screens/StoryScreen.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using namespace Kova;
using Clock = std::chrono::steady_clock;

const std::string kData = PELMORRA_BENCH_DATA_DIR;

void BM_StoryParse(benchmark::State& state)
{
    StoryParser parser;
    for (auto _ : state) {
        if (!parser.LoadFile(kData + "/properties/story.xml", false))
            state.SkipWithError("the story file does not load");
        benchmark::DoNotOptimize(parser.GetStoryCount());
    }
}
BENCHMARK(BM_StoryParse)->Unit(benchmark::kMicrosecond);

MyApp& StartedApp()
{
    static MyApp* app = KovaBench::StartHeadlessGame(PELMORRA_BENCH_DATA_DIR, "story");
    return *app;
}

// A story screen on the widget manager for the length of a benchmark.
class OpenStory {
public:
    OpenStory() : mApp(StartedApp()), mScreen(new StoryScreen(&mApp, 0, false))
    {
        mScreen->Resize(0, 0, mApp.mWidth, mApp.mHeight);
        mApp.mWidgetManager->AddChild(mScreen);
    }
    ~OpenStory()
    {
        mApp.mWidgetManager->RemoveChild(mScreen);
        delete mScreen;
        mApp.PurgeUnusedSharedImages();
    }
    StoryDialog& Dialog() { return *mScreen->GetDialog(); }

private:
    MyApp& mApp;
    StoryScreen* mScreen;
};

void BM_ShowPanelColdPicture(benchmark::State& state)
{
    for (auto _ : state) {
        OpenStory story; // a new dialog, and its pictures freed at the end
        const auto start = Clock::now();
        story.Dialog().ShowPanel(1, 2);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!story.Dialog().mPanelImage)
            state.SkipWithError("no picture");
    }
}
BENCHMARK(BM_ShowPanelColdPicture)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_ShipUpdateAndDraw(benchmark::State& state)
{
    OpenStory story;
    StoryDialog& dialog = story.Dialog();
    StartedApp().mHasFocus = true; // the scene moves only while the window has the focus
    dialog.ShowPanel(8, 8);
    MemoryImage canvas;
    canvas.Create(dialog.mWidth, dialog.mHeight);
    Graphics g(&canvas);
    for (auto _ : state) {
        dialog.Update();
        dialog.Draw(&g);
    }
}
BENCHMARK(BM_ShipUpdateAndDraw)->Unit(benchmark::kMicrosecond);

} // namespace
