/*
 * Checks the shared registry that knows the live images, adds up their memory and frees idle data
 * on request. A fake host supplies fixed byte counts and counts callbacks, so each total can be
 * worked out by hand. The tests drive the global frame number to give images different ages, then
 * ask for statistics or a purge. The registry and the frame number outlive each test, so the
 * fixture attaches its host first and resets both afterwards.
 */
#include <gtest/gtest.h>

#include <thread>

#include "GraphicsTestUtil.h"
#include "KovaAppFramework/graphics/GraphicsHost.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/SoundPurgeSource.h"

using namespace Kova;
using KovaTest::MakeImage;

namespace {

class CountingHost : public GraphicsHost {
public:
    // Fixed, distinct amounts make it visible in a total which host figure was included.
    int GetSharedTextureBytes() const override { return 1000; }
    int GetSoundBytes() const override { return 50; }
    int GetSoundBytesUsedBetween(int, int) const override { return 7; }
    void OnMemoryLow() override { ++mLow; }
    void RemoveImageTexture(MemoryImage&) override { ++mRemoved; }
    int mLow = 0;
    int mRemoved = 0;
};

class ImageRegistryTest : public testing::Test {
protected:
    void SetUp() override { ImageRegistry::Get().SetHost(&mHost); }
    void TearDown() override
    {
        // The registry must let go of the host here, since mHost is destroyed with the fixture
        // while the registry lives on.
        ImageRegistry::Get().SetHost(nullptr);
        gFrameNumber = 0;
    }
    CountingHost mHost;
};

TEST_F(ImageRegistryTest, ImagesRegisterForTheirWholeLife)
{
    ImageRegistry& registry = ImageRegistry::Get();
    // Counted relative to the start, so images held elsewhere do not disturb the result.
    size_t before = registry.mMemoryImageSet.size();
    {
        MemoryImage image;
        EXPECT_EQ(registry.mMemoryImageSet.count(&image), 1u);
        MemoryImage copy(image);
        EXPECT_EQ(registry.mMemoryImageSet.size(), before + 2);
    }
    EXPECT_EQ(registry.mMemoryImageSet.size(), before);
    // Both the original and the copy ask the host to remove their texture when they are destroyed.
    EXPECT_EQ(mHost.mRemoved, 2);
}

TEST_F(ImageRegistryTest, MemoryStatsAddUp)
{
    ImageRegistry& registry = ImageRegistry::Get();
    gFrameNumber = 5;
    auto a = MakeImage(10, 10, 0xFF000000u); // 400 bytes, drawn in update 5
    gFrameNumber = 9;
    auto b = MakeImage(5, 2, 0xFF000000u); // 40 bytes, drawn in update 9
    b->GetAlphaRuns();                     // + 10
    // 50 sound bytes, 1000 of shared textures, 400 for a, and 50 for b: 5 x 2 pixels of 4 bytes
    // plus one alpha-run byte per pixel.
    EXPECT_EQ(registry.GetMemoryStats(), 50 + 1000 + 400 + 50);
    // GetMemoryStats also stores its sum as the tracked memory, so this check has to follow the
    // call.
    EXPECT_EQ(registry.mTrackedMemory, 1500);
    // The start frame is included and the end frame is not: 5 to 6 finds a alone, and 9 to 9 finds
    // no image.
    EXPECT_EQ(registry.GetMemoryUsedBetween(5, 6), 7 + 1000 + 400);
    EXPECT_EQ(registry.GetMemoryUsedBetween(5, 10), 7 + 1000 + 450);
    EXPECT_EQ(registry.GetMemoryUsedBetween(9, 9), 7 + 1000);
}

TEST_F(ImageRegistryTest, PurgeFreesOldestFirstUntilTheTarget)
{
    ImageRegistry& registry = ImageRegistry::Get();
    gFrameNumber = 1;
    auto old = MakeImage(10, 10, 0xFF000000u);
    old->mPurgePolicy = 1;
    gFrameNumber = 2;
    auto newer = MakeImage(10, 10, 0xFF000000u);
    newer->mPurgePolicy = 1;
    gFrameNumber = 3;
    auto current = MakeImage(10, 10, 0xFF000000u);
    current->mPurgePolicy = 1;
    std::vector<PurgeCandidate> list;
    registry.CollectUnusedImages(list);
    // The third image was used in the current frame, 3, so it is not offered for purging.
    EXPECT_EQ(list.size(), 2u);
    // Whole images are freed, so a target of 100 yields 400. That meets the target, and the newer
    // image keeps its data.
    EXPECT_EQ(registry.PurgeMemory(100), 400);
    EXPECT_FALSE(old->HasData());
    EXPECT_TRUE(newer->HasData());
    EXPECT_TRUE(current->HasData());
}

// A host whose sound manager holds one idle decoded sound of 300 bytes,
// last used before any image.
class SoundHoldingHost : public CountingHost, public SoundPurgeSource {
public:
    void CollectPurgeableSounds(std::vector<PurgeCandidate>& list) override
    {
        // Once unloaded, the sound is no longer offered, so its 300 bytes cannot be freed twice.
        // The callback captures this, so the host must outlive the list.
        if (!mUnloaded)
            list.push_back(PurgeCandidate{0, nullptr, [this] {
                                              mUnloaded = true;
                                              return 300;
                                          }});
    }
    bool mUnloaded = false;
};

TEST_F(ImageRegistryTest, PurgeUnloadsIdleSoundsInTheSameOrder)
{
    SoundHoldingHost host;
    ImageRegistry& registry = ImageRegistry::Get();
    registry.SetHost(&host);
    gFrameNumber = 1;
    auto old = MakeImage(10, 10, 0xFF000000u);
    old->mPurgePolicy = 1;
    gFrameNumber = 2;
    // The sound is older than the image: it goes first, and is enough.
    EXPECT_EQ(registry.PurgeMemory(100), 300);
    EXPECT_TRUE(host.mUnloaded);
    EXPECT_TRUE(old->HasData());
    // The sound is gone from the list, so the second purge reaches the image.
    EXPECT_EQ(registry.PurgeMemory(100), 400);
    EXPECT_FALSE(old->HasData());
    // The local host is destroyed at the end of this test, before TearDown runs, so the registry
    // must point back to the fixture's host now.
    registry.SetHost(&mHost);
}

TEST_F(ImageRegistryTest, MemoryUseAndScopes)
{
    ImageRegistry& registry = ImageRegistry::Get();
    registry.mTrackedMemory = 0;
    registry.mPlatformMemory = 0;
    registry.mTrackedMemoryLimit = 100;
    registry.AddMemoryUse(60);
    EXPECT_EQ(mHost.mLow, 0);
    // 60 stays under the limit of 100; the second 60 brings the total to 120 and triggers one
    // low-memory call.
    registry.AddMemoryUse(60);
    EXPECT_EQ(mHost.mLow, 1);
    registry.AddMemoryUse(-120);
    registry.mTrackedMemoryLimit = 1073741824;
    auto image = MakeImage(4, 4, 0xFF000000u);
    {
        MemoryScope scope(image.get());
        MemoryScope inner(image.get());
        image->GetAlphaRuns();
    }
    // Both scopes watch the same image, but its 16 alpha-run bytes count once. The 64 bytes of
    // pixels were made before the scopes opened and are not included.
    EXPECT_EQ(registry.mTrackedMemory, 16);
}

// Images made and destroyed on another thread while passes run over the set.
TEST_F(ImageRegistryTest, SetSurvivesConcurrentChanges)
{
    ImageRegistry& registry = ImageRegistry::Get();
    std::thread loader([] {
        for (int i = 0; i < 300; ++i) {
            auto image = MakeImage(4, 4, 0xFF000000u);
            MemoryImage copy(*image);
        }
    });
    // There is nothing to compare: the test passes when both loops finish without a crash or a
    // deadlock.
    for (int i = 0; i < 300; ++i) {
        registry.RestoreAllImages();
        registry.GetMemoryStats();
    }
    // Joining is required, since destroying a std::thread that is still joinable ends the program.
    // It also keeps the loader from running on into TearDown.
    loader.join();
}

} // namespace
