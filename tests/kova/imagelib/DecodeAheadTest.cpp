// Pictures decoded ahead: a load of a planned request gets what it would
// have decoded itself, once; anything else decodes as before.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

#include "KovaAppFramework/graphics/imagelib/DecodeAhead.h"
#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "KovaAppFramework/platform/FileTable.h"
#include "tests/kova/imagelib/ImageTestFiles.h"

namespace Kova {
namespace {

size_t CountThreads()
{
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

// Waits until the process is back to `before` threads: a worker ends once
// nothing is left to claim, after its last decode, so then every planned
// request is decoded.
void WaitForWorkers(size_t before)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (CountThreads() > before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(CountThreads(), before) << "the workers did not finish";
}

class DecodeAheadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mOldDir = std::filesystem::current_path();
        std::filesystem::current_path(mFolder.Path());
        RegisterAllImageReaders();
        mOldTable = gFileTable;
        gFileTable = nullptr;
        WritePng("images/a.png", 3, 2, 0xFF112233);
        WritePng("images/a_.png", 3, 2, 0xFF000044);
        WritePng("images/b.png", 2, 2, 0xFF556677);
    }

    void TearDown() override
    {
        DecodeAhead::Stop();
        std::filesystem::current_path(mOldDir);
        gFileTable = mOldTable;
        SetLocalizedImagePrefix("");
    }

    static void WritePng(const std::string& name, int width, int height, uint32_t color)
    {
        std::filesystem::create_directories(std::filesystem::path(name).parent_path());
        ImageLib::Image image(width, height, false);
        std::fill_n(image.mBits, width * height, color);
        ASSERT_TRUE(WritePngImage(name, image));
    }

    // Starts decoding the requests and waits until every one is decoded.
    static void DecodeAll(std::vector<ImageRequest> requests, int threads = 2)
    {
        const size_t before = CountThreads();
        ASSERT_TRUE(DecodeAhead::Start([requests] { return requests; }, threads));
        WaitForWorkers(before);
    }

    static std::unique_ptr<ImageLib::Image> Take(ImageRequest request, bool& found)
    {
        return DecodeAhead::Take(request, found);
    }

    ImageTest::ImageTempFolder mFolder;
    std::filesystem::path mOldDir;
    KovaFileTable* mOldTable = nullptr;
};

TEST_F(DecodeAheadTest, APlannedLoadGetsTheSamePicturesOnce)
{
    DecodeAll({ImageRequest("images/a"), ImageRequest("images/b", false), ImageRequest("images/gone")});
    for (const char* name : {"images/a", "images/b"}) {
        ImageRequest direct(name, std::string(name) == "images/a");
        const auto expected = LoadImageFileNow(direct);
        ImageRequest request = direct;
        bool found = false;
        const auto image = DecodeAhead::Take(request, found);
        ASSERT_TRUE(found) << name;
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->mFileName, expected->mFileName);
        EXPECT_EQ(image->mAlphaFileName, expected->mAlphaFileName);
        ASSERT_EQ(image->mWidth, expected->mWidth);
        EXPECT_TRUE(std::equal(image->mBits, image->mBits + image->mWidth * image->mHeight, expected->mBits)) << name;
        // Taken once: the next load decodes for itself.
        Take(direct, found);
        EXPECT_FALSE(found) << name;
    }
    // A file that is not there is a finished answer too.
    bool found = false;
    EXPECT_EQ(Take(ImageRequest("images/gone"), found), nullptr);
    EXPECT_TRUE(found);
}

TEST_F(DecodeAheadTest, OnlyEqualRequestsMatch)
{
    DecodeAll({ImageRequest("images/a"), ImageRequest("images/a")});
    ImageRequest otherAlpha("images/a");
    otherAlpha.mAlphaFileName = "images/b";
    ImageRequest sizeOnly("images/a");
    sizeOnly.mSizeOnly = true;
    for (const ImageRequest& other :
         {ImageRequest("images/a", false), ImageRequest("images/A"), otherAlpha, sizeOnly}) {
        bool found = true;
        Take(other, found);
        EXPECT_FALSE(found) << other.mFileName;
    }
    bool found = false;
    Take(ImageRequest("images/a"), found);
    EXPECT_TRUE(found);
    // The repeated request was decoded once, and is taken once.
    Take(ImageRequest("images/a"), found);
    EXPECT_FALSE(found);
}

TEST_F(DecodeAheadTest, AChangedLoaderSettingDiscardsTheDecodedPicture)
{
    DecodeAll({ImageRequest("images/a")});
    SetLocalizedImagePrefix("lang/xx");
    bool found = true;
    Take(ImageRequest("images/a"), found);
    EXPECT_FALSE(found);
}

TEST_F(DecodeAheadTest, StopDropsWhatWasNotTaken)
{
    DecodeAll({ImageRequest("images/a"), ImageRequest("images/b")});
    EXPECT_FALSE(DecodeAhead::Start([] { return std::vector<ImageRequest>(); }, 1)) << "one runs already";
    DecodeAhead::Stop();
    bool found = true;
    Take(ImageRequest("images/b"), found);
    EXPECT_FALSE(found);
    // A new start plans afresh.
    DecodeAll({ImageRequest("images/b")}, 1);
    Take(ImageRequest("images/b"), found);
    EXPECT_TRUE(found);
}

TEST_F(DecodeAheadTest, ALoadWaitsForThePlanAndTheLoaderTakesTheResult)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    ASSERT_TRUE(DecodeAhead::Start(
        [released] {
            released.wait();
            return std::vector<ImageRequest>{ImageRequest("images/b", false)};
        },
        1));
    auto load = std::async(std::launch::async, [] {
        ImageRequest request("images/b", false);
        return LoadImageFile(request);
    });
    EXPECT_EQ(load.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    release.set_value();
    const auto image = load.get();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mBits[0], 0xFF556677u);
}

// The threads of this process.
TEST_F(DecodeAheadTest, WideningAddsWorkersUpToTheCountAndKeepsOneList)
{
    const size_t before = CountThreads();
    DecodeAhead::Widen(3);
    EXPECT_EQ(CountThreads(), before) << "nothing runs, nothing is widened";
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    ASSERT_TRUE(DecodeAhead::Start(
        [released] {
            released.wait();
            return std::vector<ImageRequest>{ImageRequest("images/a"), ImageRequest("images/b", false)};
        },
        1));
    EXPECT_EQ(CountThreads(), before + 1);
    DecodeAhead::Widen(3);
    EXPECT_EQ(CountThreads(), before + 3);
    DecodeAhead::Widen(2);
    EXPECT_EQ(CountThreads(), before + 3) << "a widening never removes workers";
    release.set_value();
    WaitForWorkers(before);
    for (const ImageRequest& request : {ImageRequest("images/a"), ImageRequest("images/b", false)}) {
        bool found = false;
        EXPECT_NE(Take(request, found), nullptr);
        EXPECT_TRUE(found) << request.mFileName;
        Take(request, found);
        EXPECT_FALSE(found) << request.mFileName << " is decoded and taken once";
    }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__has_feature)
#define KOVA_DECODE_AHEAD_LIMIT_TEST 1
#elif defined(__has_feature)
#if !__has_feature(address_sanitizer) && !defined(__SANITIZE_ADDRESS__)
#define KOVA_DECODE_AHEAD_LIMIT_TEST 1
#endif
#endif
#ifdef KOVA_DECODE_AHEAD_LIMIT_TEST // the sanitizer's own mappings need room a limit takes away
/// The process's mapped memory in bytes (VmSize).
rlim_t MappedBytes()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmSize:") {
            rlim_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
    }
    return 0;
}

/// Limits the process to too little memory for a thread's stack, starts
/// decoding ahead and loads a picture; ends with 0 when nothing started and the
/// load decoded for itself (a load that waits for ever ends by the alarm).
[[noreturn]] void LoadWithNoThreadToSpare()
{
    alarm(60);
    const rlimit limit{MappedBytes() + (2u << 20), RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        std::_Exit(3);
    const bool started = DecodeAhead::Start([] { return std::vector<ImageRequest>{ImageRequest("images/b")}; }, 2);
    ImageRequest request("images/b");
    const auto image = LoadImageFile(request);
    std::_Exit(!started && image && image->mBits[0] == 0xFF556677u ? 0 : 1);
}

// With no thread to spare nothing is decoded ahead, and a load decodes for
// itself rather than wait for a plan that no worker makes.
TEST_F(DecodeAheadTest, NoThreadToSpareDecodesNothingAheadAndLoadsStillWork)
{
    // A process of its own, started afresh: one that made threads before keeps
    // their stacks for the next ones, and those would need no new memory.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LoadWithNoThreadToSpare(), ::testing::ExitedWithCode(0), "");
}
#endif

} // namespace
} // namespace Kova
