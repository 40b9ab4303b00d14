// The resource manager and string tables at the sizes the game meets: a
// 1,000-element manifest parsed, a 2,000-entry strings file read, the
// "LoadingThread" group extracted into its 750 globals, and the cost of
// LoadNextResource per resource when the picture itself costs nothing (a
// host that hands out one ready image), i.e. the manager's own overhead.
#include "KovaAppFramework/audio/SoundManager.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/fonts/SysFont.h"
#include "KovaAppFramework/resources/Localizer.h"
#include "KovaAppFramework/resources/ResourceHost.h"
#include "KovaAppFramework/resources/ResourceManager.h"
#include "game/resources/ResourceIds.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace Kova;

// Opens no file: the path is ignored and each call returns the next number from 1 up, so every
// sound loaded through one host gets an id of its own.
class CountingSounds : public SoundManager {
public:
    int LoadSound(const std::string&) override { return mNext++; }
    int mNext = 1;
};

// Images come ready: every request shares one decoded picture.
class BenchHost : public ResourceHost {
public:
    BenchHost() { mImage.Create(4, 4); }
    SharedImageHandle GetSharedImage(ImageRequest& request, const std::string& variant, bool& created) override
    {
        (void)request;
        // The path in the request plays no part. All requests with the same variant meet in one
        // registry entry named "bench", and the registry reports through `created` whether that
        // entry is new.
        SharedImageHandle handle = ImageRegistry::Get().FindOrAddSharedImage("bench", variant, created);
        // Only an entry without a picture gets one. It is a heap copy, because `mImage` itself
        // goes away with this host.
        if (!handle.GetImage())
            handle.mShared->mImage = new MemoryImage(mImage);
        return handle;
    }
    Image* GetImage(ImageRequest&) override { return nullptr; }
    // The host keeps no pointer to the new image; the caller has the only one.
    Image* CreateNativeImage(int width, int height) override
    {
        auto* image = new MemoryImage();
        image->Create(width, height);
        return image;
    }
    void PurgeUnusedSharedImages() override {}
    SoundManager* GetSoundManager() override { return &mSounds; }
    FontHost* GetFontHost() override { return nullptr; }
    void ShowFatalError(const DualString&) override {}

    MemoryImage mImage;
    CountingSounds mSounds;
};

// Returns the path of a new file holding the text. The caller has to remove it.
std::string WriteTemp(const std::string& text)
{
    char pattern[] = "/tmp/kova-bench-res-XXXXXX";
    // mkstemp replaces the six X's in `pattern` with the name it chose, so `pattern` must be a
    // writable array and holds the real path from here on.
    const int fd = mkstemp(pattern);
    if (fd < 0)
        std::abort();
    close(fd);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before any reader opens the path.
    std::ofstream(pattern, std::ios::binary) << text;
    return pattern;
}

// Ten groups of 100 elements. In each group the multiples of 10 are sounds (10), then 1, 26, 51
// and 76 are fonts (4), and the other 86 are images: 100 sounds, 40 fonts and 860 images in all.
std::string ThousandElementManifest()
{
    std::string xml = "<ResourceManifest>\n<SetDefaults path=\"images\" idprefix=\"\"/>\n";
    for (int group = 0; group < 10; ++group) {
        xml += "<Resources id=\"Group" + std::to_string(group) + "\">\n";
        for (int i = 0; i < 100; ++i) {
            // Numbers run on across groups, so no id repeats: group 3 with i = 26 gives FONT_326.
            const std::string id = std::to_string(group * 100 + i);
            if (i % 10 == 0)
                xml += "  <Sound id=\"SOUND_" + id + "\" path=\"sounds/s" + id + "\" volume=\"0.5\"/>\n";
            else if (i % 25 == 1)
                xml += "  <Font id=\"FONT_" + id + "\" path=\"fonts/f" + id + ".txt\" tags=\"a, b\"/>\n";
            else
                xml += "  <Image id=\"IMAGE_" + id + "\" path=\"pic" + id +
                       "\" rows=\"2\" cols=\"3\" flags=\"noalpha\"/>\n";
        }
        xml += "</Resources>\n";
    }
    return xml + "</ResourceManifest>\n";
}

void BM_ParseManifest1000(benchmark::State& state)
{
    const std::string path = WriteTemp(ThousandElementManifest());
    BenchHost host;
    for (auto _ : state) {
        // A new manager for each pass, so every parse starts from nothing; making and destroying
        // it is part of the measured time.
        ResourceManager manager(host);
        if (!manager.ParseResourcesFile(path))
            state.SkipWithError("manifest did not parse");
        benchmark::DoNotOptimize(manager.CountGroupResources(""));
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_ParseManifest1000)->Unit(benchmark::kMillisecond);

void BM_LoadStrings2000(benchmark::State& state)
{
    std::string xml;
    // Twenty groups of 100 strings: a group opens at each multiple of 100 and closes 99 strings
    // later, so string 250 lies in G200.
    for (int i = 0; i < 2000; ++i) {
        if (i % 100 == 0)
            xml += "<Group id=\"G" + std::to_string(i) + "\">\n";
        // Every string has the same id and differs in `x`, so the check for 2000 entries below
        // fails if strings are merged by id alone.
        xml += "<String id=\"!\" x=\"" + std::to_string(i) + "\">Text number " + std::to_string(i) +
               " with %s1 inside   it</String>\n";
        if (i % 100 == 99)
            xml += "</Group>\n";
    }
    const std::string path = WriteTemp(xml);
    for (auto _ : state) {
        // A fresh table, so the count covers this load alone.
        Localizer table;
        if (!table.LoadFile(path, false) || table.GetCount() != 2000)
            state.SkipWithError("strings did not load");
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadStrings2000)->Unit(benchmark::kMillisecond);

// Every id of the game declared: images as placeholders, sounds counted,
// fonts copies of one system font.
std::string AllIdsManifest()
{
    std::string xml = "<ResourceManifest>\n";
    for (const ResourceGroupInfo& group : gResourceGroups) {
        xml += std::string("<Resources id=\"") + group.mName + "\">\n";
        // A group's ids are consecutive, and the same id indexes both the name table and the slot
        // table.
        for (ResourceId id = group.mFirst; id < group.mFirst + group.mCount; ++id) {
            const std::string name = gResourceIdNames[id];
            if (gResourceSlots[id].mKind == ResourceKind::Image)
                xml += "<Image id=\"" + name + "\" path=\"!empty\"/>\n";
            else if (gResourceSlots[id].mKind == ResourceKind::Sound)
                xml += "<Sound id=\"" + name + "\" path=\"s\"/>\n";
            else
                xml += "<Font id=\"" + name + "\" path=\"!sys:Arial\" size=\"10\"/>\n";
        }
        xml += "</Resources>\n";
    }
    return xml + "</ResourceManifest>\n";
}

void BM_ExtractLoadingThread(benchmark::State& state)
{
    const std::string path = WriteTemp(AllIdsManifest());
    BenchHost host;
    ResourceManager manager(host);
    // Loading happens once, before the loop, so only the extraction from an already loaded group
    // is timed.
    if (!manager.ParseResourcesFile(path) || !manager.LoadResources("LoadingThread"))
        state.SkipWithError("group did not load");
    for (auto _ : state)
        benchmark::DoNotOptimize(ResourceIds::ExtractGroup(manager, "LoadingThread"));
    std::remove(path.c_str());
}
BENCHMARK(BM_ExtractLoadingThread)->Unit(benchmark::kMicrosecond);

// Per resource: one LoadNextResource of an image whose picture is ready.
void BM_LoadNextResourceOverhead(benchmark::State& state)
{
    std::string xml = "<ResourceManifest><Resources id=\"g\">\n";
    // Ids and paths all differ, so the manager has 1000 separate resources to handle although the
    // host answers them with a shared picture.
    for (int i = 0; i < 1000; ++i)
        xml += "<Image id=\"I" + std::to_string(i) + "\" path=\"p" + std::to_string(i) + "\"/>\n";
    const std::string path = WriteTemp(xml + "</Resources></ResourceManifest>\n");
    BenchHost host;
    ResourceManager manager(host);
    if (!manager.ParseResourcesFile(path))
        state.SkipWithError("manifest did not parse");
    for (auto _ : state) {
        manager.StartLoadResources("g");
        int loaded = 0;
        // The last call, which returns false and ends the loop, is timed as well but not counted
        // in `loaded`.
        while (manager.LoadNextResource())
            ++loaded;
        // The check and the deletion stay out of the measured time.
        state.PauseTiming();
        if (loaded != 1000)
            state.SkipWithError("not every resource loaded");
        // Drops what this pass loaded, so that the next one has all 1000 to load again.
        manager.DeleteResources("g");
        state.ResumeTiming();
    }
    // The reported time is for a whole pass of 1000, while the item rate is per resource: a pass
    // of 500 microseconds means 0.5 for each.
    state.SetItemsProcessed(state.iterations() * 1000);
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadNextResourceOverhead)->Unit(benchmark::kMicrosecond);

} // namespace
