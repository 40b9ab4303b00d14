// The trophy manager on the real data: one CheckTrophies of every trophy on
// a profile with progress in everything (aim 0.3 ms), and composing all 120
// trophy pictures and the 20 badge pictures from empty caches (aim 100 ms,
// none above 3 ms; the slowest one, in this thread's CPU time, is reported
// as max_ms).
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/fonts/FontData.h"
#include "KovaAppFramework/graphics/fonts/ImageFont.h"
#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "game/app/TozzleProfile.h"
#include "game/items/ItemDatabase.h"
#include "game/levels/LevelParser.h"
#include "game/progress/TrophyMgr.h"
#include "game/resources/ResourceIds.h"
#include "tools/datatable/ResourceTable.h"
#include "tools/itemsheet/ItemPictures.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

using namespace Kova;

// This thread's CPU time in milliseconds: the slowest picture is judged by
// its own work, not by what other processes took from the machine meanwhile.
double ThreadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

class BenchFontHost : public FontHost {
public:
    SharedImageHandle GetSharedImage(const std::string& path, bool& created) override
    {
        return LoadSharedImage(path, created);
    }
    void ShowFontError(const DualString&) override {}
};

// The real strings, pictures, caption fonts and base game, loaded once.
struct World {
    World()
    {
        const std::string data = PELMORRA_DATA_DIR;
        if (!GameStrings::TryLoad(data + "/properties/strings.xml"))
            std::fprintf(stderr, "trophies: no strings\n");
        InitItemDatabase();
        RegisterImageReaders();
        std::string error;
        if (!mTable.Load(std::string(KOVA_SOURCE_DIR) + "/data/resource_table.tsv", error))
            std::fprintf(stderr, "trophies: %s\n", error.c_str());
        mPictures = LoadItemPictures(mTable, data);
        for (ResourceId id : {FONT_MEDIUM_OUTLINE_ID, FONT_MEDIUM_OUTLINE2_ID})
            for (const DataTable::Row& row : mTable.Rows())
                if (row.mId == id) {
                    mFonts.push_back(std::make_unique<ImageFont>(&mHost, data + "/" + row.mPath));
                    *ResourceIds::GetFontSlotById(id) = mFonts.back().get();
                }
        mLevels.mChoiceLookup = [](const std::string&) { return 0; };
        if (!mLevels.LoadGameFile(data + "/levels/Game.xml"))
            std::fprintf(stderr, "trophies: %s\n", mLevels.GetErrorText().ToNarrow().c_str());
        if (!mTrophies.LoadTrophies())
            std::fprintf(stderr, "trophies: %s\n", mTrophies.GetErrorText().ToNarrow().c_str());
    }

    DataTable::ResourceTable mTable;
    std::vector<std::unique_ptr<MemoryImage>> mPictures;
    BenchFontHost mHost;
    std::vector<std::unique_ptr<Font>> mFonts;
    LevelParser mLevels;
    TrophyMgr mTrophies{nullptr, &mLevels};
};

World& TheWorld()
{
    static World world;
    return world;
}

// Progress in everything, most trophies just short of their thresholds.
void FillProfile(TozzleProfile& p)
{
    p.mTotalServed = 3999;
    for (auto& game : p.mGames) {
        game.mLevelRatings.assign(120, 4.9f);
        game.mLevelExpert.assign(120, true);
        game.mBestTotal = 79999;
    }
    for (auto& mood : p.mServedByMood)
        mood.assign(21, 9);
    p.mChallengeTopMood.assign(21, 3);
    p.mItemsServed.assign(264, 7);
    p.mChallengeBest.fill(150);
}

void BM_CheckTrophiesFullProfile(benchmark::State& state)
{
    World& world = TheWorld();
    TozzleProfile profile;
    FillProfile(profile);
    for (auto _ : state) {
        world.mTrophies.CheckTrophies(&profile, 0);
        benchmark::DoNotOptimize(world.mTrophies.CountEarned());
    }
}
BENCHMARK(BM_CheckTrophiesFullProfile)->Unit(benchmark::kMicrosecond);

void BM_ComposeAllPicturesFromEmptyCaches(benchmark::State& state)
{
    World& world = TheWorld();
    TrophyMgr& trophies = world.mTrophies;
    double slowest = 0;
    for (auto _ : state) {
        trophies.ReleasePictures();
        for (int i = 0; i < trophies.GetTrophyCount(); ++i) {
            const double start = ThreadMs();
            benchmark::DoNotOptimize(trophies.GetTrophy(i, true));
            slowest = std::max(slowest, ThreadMs() - start);
        }
        int score = 0;
        for (int i = 0; i < trophies.GetBadgeCount(); ++i) {
            const double start = ThreadMs();
            benchmark::DoNotOptimize(trophies.GetBadgeForScore(score));
            slowest = std::max(slowest, ThreadMs() - start);
            score = trophies.GetNextBadgeThreshold(score, nullptr);
        }
    }
    state.counters["max_ms"] = slowest;
}
BENCHMARK(BM_ComposeAllPicturesFromEmptyCaches)->Unit(benchmark::kMillisecond);

} // namespace
