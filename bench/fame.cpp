// The hall of fame on the data set the build makes, headless with software
// drawing: one update and draw of the screen on the trophy tab with the
// signs flickering (aim at most 2 ms; every frame), and reading a high-score
// file whose lists hold 10,000 entries in all (aim at most 20 ms; once at
// start-up).
#include "BenchGame.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/widgets/WidgetManager.h"
#include "game/progress/HighScoreMgr.h"
#include "game/screens/FameScreen.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Kova;

/// A file of 1,000 entries in each of the ten lists.
std::vector<uint8_t> LongFile()
{
    HighScoreMgr mgr(nullptr);
    std::vector<HighScoreList*> lists = {&mgr.mAdventureList, &mgr.mRelaxList};
    for (HighScoreList& list : mgr.mChallengeLists)
        lists.push_back(&list);
    for (HighScoreList* list : lists)
        for (int i = 0; i < 1000; ++i) {
            RefHandle<HighScoreInfo> entry(new HighScoreInfo());
            entry->mScore = 100000 - i;
            entry->mName = ("Player " + std::to_string(i)).c_str();
            entry->mProfileId = i % 7;
            entry->mLevel = i % 120;
            entry->mServed = i;
            entry->mRating = 4.5f;
            list->mEntries.push_back(entry);
        }
    return mgr.WriteToBytes();
}

void BM_LoadLongFile(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = LongFile();
    HighScoreMgr mgr(nullptr);
    for (auto _ : state)
        if (!mgr.ReadFromBytes(bytes.data(), int32_t(bytes.size())))
            state.SkipWithError("the file does not read");
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_LoadLongFile)->Unit(benchmark::kMillisecond);

MyApp& StartedApp()
{
    static MyApp* app = KovaBench::StartHeadlessGame(PELMORRA_BENCH_DATA_DIR, "fame");
    return *app;
}

void BM_TrophyTabUpdateAndDraw(benchmark::State& state)
{
    MyApp& app = StartedApp();
    app.mHasFocus = true;
    FameScreen::sCurrentTab = FameScreen::kTrophyTab;
    auto* screen = new FameScreen(&app);
    screen->Resize(0, 0, app.mWidth, app.mHeight);
    app.mWidgetManager->AddChild(screen);
    FameScreen::sDebugShowBits = 0xFF; // every slot with its picture and starburst
    for (FlickerTimer& sign : screen->mSignFlicker)
        sign.SetTimes(50, 1, 1); // flickering all the time
    MemoryImage canvas;
    canvas.Create(app.mWidth, app.mHeight);
    Graphics g(&canvas);
    screen->Draw(&g); // the pictures composed once, as on the first frame
    for (auto _ : state) {
        screen->Update();
        screen->Draw(&g);
    }
    app.mWidgetManager->RemoveChild(screen);
    delete screen;
}
BENCHMARK(BM_TrophyTabUpdateAndDraw)->Unit(benchmark::kMicrosecond);

} // namespace
