// What the application hands to other subsystems: the platform's sound
// manager and music player behind the audio controls, the update count and
// mutex the sound manager reads, the font and profile host adapters, and the
// demo-aware file operations of belt path files.

#include <functional>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "KovaAppFramework/app/AudioControl.h"
#include "KovaAppFramework/audio/Bass24MusicInterface.h"
#include "KovaAppFramework/audio/Bass24SoundManager.h"
#include "KovaAppFramework/audio/SoundAppLink.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/fonts/FontData.h"
#include "KovaAppFramework/graphics/fonts/SysFont.h"
#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "KovaAppFramework/native/NativeImage.h"
#include "KovaAppFramework/widgets/profiles/ProfileHost.h"
#include "OruLib/PathPolyline.h"
#include "OruLib/SplinePath.h"
#include "tests/kova/app/TestApp.h"
#include "tests/oru/files/TempFolder.h"

namespace {

using namespace Kova;

class ServicesApp : public KovaTest::TestApp {
public:
    ServicesApp()
    {
        // Makes the thread that constructs the application its main thread, as the tests do not go
        // through a normal program start.
        mMainThreadId = mPlatform->GetCurrentThreadId();
        // The profile host stores its values under this key. With an empty key its reads fail,
        // which the profile test uses.
        mRegKey = "KovaTests\\Services";
    }
    // Records the message in place of a box that would block the run. Once a fatal message has
    // come, mFatal stays true.
    void Popup(const DualString& text, bool fatal) override
    {
        mPopups.push_back(text.ToNarrow());
        mFatal = mFatal || fatal;
    }
    std::vector<std::string> mPopups;
    bool mFatal = false;
};

TEST(AppServicesTest, InitStartsThePlatformsAudioOnTheDummyDevice)
{
    ServicesApp app;
    app.Init();
    EXPECT_NE(dynamic_cast<Bass24SoundManager*>(app.mSoundManager), nullptr);
    EXPECT_NE(dynamic_cast<Bass24MusicInterface*>(app.mMusicInterface), nullptr);
    EXPECT_EQ(app.mAudio->GetSoundManager(), app.mSoundManager);
    app.SetMusicVolume(0.5);
    // Mutes are counted: two calls bring the depth to 2, the first Unmute to 1, which is still
    // muted, and the second to 0. The volume of 0.5 set beforehand must survive the whole
    // sequence.
    app.Mute(true);
    app.Mute(false);
    EXPECT_TRUE(app.IsMuted());
    app.Unmute(false);
    EXPECT_TRUE(app.IsMuted()) << "mutes nest";
    app.Unmute(true);
    EXPECT_FALSE(app.IsMuted());
    EXPECT_EQ(app.GetMusicVolume(), 0.5);
    EXPECT_EQ(app.mAudio->GetMusicVolume(), 0.5);
    // Sample numbers below and far above the loaded range must be ignored rather than used as an
    // index.
    app.PlaySample(-1);
    app.PlaySample(100000, 3);
    app.UpdateFrames();
    // Releasing the audio also clears the application's pointer to the sound manager, so later
    // code can test it for null.
    app.ReleaseAudio();
    EXPECT_EQ(app.mSoundManager, nullptr);
    EXPECT_FALSE(app.mFatal);
}

TEST(AppServicesTest, SoundManagerSeesTheUpdateCountAndTheApplicationMutex)
{
    {
        // The scope destroys the application before the checks below it. While it lives, the free
        // functions read its own counter and return its own mutex, not a copy.
        ServicesApp app;
        app.mUpdateCount = 42;
        EXPECT_EQ(SoundAppUpdateCount(), 42);
        EXPECT_EQ(&SoundAppMutex(), &app.mMutex);
    }
    EXPECT_EQ(SoundAppUpdateCount(), 0) << "no application";
    // Sound code may still lock after the application is gone, so the function must return a
    // usable mutex even then.
    std::lock_guard lock(SoundAppMutex());
}

/// A sound manager holding a known number of decoded bytes.
class WeighedSounds : public SoundManager {
public:
    // The two figures differ, so a test can tell the full count from the count within a range.
    int GetSoundBytes() override { return 1234; }
    int GetSoundBytesUsedBetween(int, int) override { return 56; }
};

/// A platform with a memory figure of its own, counting its low-memory notices.
class MemoryPlatform : public KovaTest::FakeClockPlatform {
public:
    using FakeClockPlatform::FakeClockPlatform;
    int GetMemoryLimit() override { return 777; }
    void OnMemoryLow() override { ++mLowNotices; }
    int mLowNotices = 0;
};

TEST(AppServicesTest, MemoryStatisticsCountSoundsAndAskThePlatform)
{
    ServicesApp app;
    // The old platform is destroyed before the new one is constructed for the same application.
    // The application owns the replacement; the raw pointer is kept just to read its notice
    // counter.
    app.mPlatform.reset();
    auto* platform = new MemoryPlatform(&app);
    app.mPlatform.reset(platform);
    ImageRegistry& registry = ImageRegistry::Get();
    // The registry is a single object shared by the tests and may already count other images. The
    // figures without sounds are taken first and the test compares differences.
    const int silent = registry.GetMemoryStats();
    const int silentRange = registry.GetMemoryUsedBetween(5, 5);
    WeighedSounds sounds;
    // Lends the application an object on the stack. It is destroyed before app, so the pointer has
    // to be cleared again at the end of the test.
    app.mSoundManager = &sounds;
    EXPECT_EQ(registry.GetMemoryStats() - silent, 1234);
    EXPECT_EQ(registry.GetMemoryUsedBetween(5, 5) - silentRange, 56);
    // Asking for the statistics also stores the platform's figure in the registry, which is why a
    // plain field can be checked here.
    EXPECT_EQ(registry.mPlatformMemory, 777);
    registry.mPlatformMemory = 0;
    // Adding the whole limit at once takes the tracked use to the threshold whatever was counted
    // before, and that triggers one notice.
    registry.AddMemoryUse(registry.mTrackedMemoryLimit);
    EXPECT_EQ(platform->mLowNotices, 1) << "past the limit";
    // Takes off exactly what was added. The registry outlives this test, so a leftover amount
    // would distort the memory use seen by later ones.
    registry.AddMemoryUse(-registry.mTrackedMemoryLimit);
    EXPECT_EQ(platform->mLowNotices, 1) << "freeing is no notice";
    // Without this the application would be torn down with a pointer to a sound manager that no
    // longer exists.
    app.mSoundManager = nullptr;
}

TEST(AppServicesTest, SystemFontsComeFromThePlatform)
{
    ServicesApp app;
    // The font is a new object owned by the caller, made by whatever platform the application
    // holds.
    std::unique_ptr<SysFont> font(app.CreateSysFont(DualString("Sans"), 12, true, false, false, true));
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->GetHeight(), 0);
    EXPECT_EQ(app.GetDesktopSize().mWidth, app.mPlatform->GetDesktopSize(true).mWidth);
}

TEST(AppServicesTest, ImageCopiesAreNewNativeImages)
{
    ServicesApp app;
    MemoryImage source;
    source.Create(4, 3);
    // Each pixel carries its own index under full alpha, so a value tells where it came from: the
    // pixel at (x, y) holds y * 4 + x.
    for (int i = 0; i < 12; ++i)
        source.GetBits()[i] = 0xFF000000u | uint32_t(i);
    std::unique_ptr<Image> whole(app.CopyImage(&source));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->mWidth, 4);
    std::unique_ptr<Image> part(app.CopyImage(&source, Rect(1, 1, 2, 2)));
    ASSERT_NE(part, nullptr);
    auto* partBits = static_cast<MemoryImage*>(part.get())->GetBits();
    // The part starts at (1, 1), index 1 * 4 + 1 = 5, and its last pixel is (2, 2), index 2 * 4 +
    // 2 = 10, or 0x0A.
    EXPECT_EQ(partBits[0], 0xFF000005u);
    EXPECT_EQ(partBits[3], 0xFF00000Au);
    // Columns 3 and 4 are asked for, but a width of 4 ends at column 3. The copy is refused as a
    // whole instead of being clipped.
    EXPECT_EQ(app.CopyImage(&source, Rect(3, 0, 2, 1)), nullptr) << "a rectangle past the edge";
    std::unique_ptr<Image> tinted(app.CreateTintedImage(&source, Color(0, 0, 0, 255)));
    ASSERT_NE(tinted, nullptr);
    // A black tint removes the colour. The alpha drops from 0xFF to 0xFE, the value that 255 * 255
    // / 256 = 254 gives, so full alpha does not pass through unchanged.
    EXPECT_EQ(static_cast<MemoryImage*>(tinted.get())->GetBits()[11], 0xFE000000u);
    EXPECT_EQ(source.GetBits()[11], 0xFF00000Bu) << "the source is not tinted";
    // A weight of 1.0 takes the second picture entirely. Its rectangle starts at column 2, so the
    // first resulting pixel is the one with index 2.
    std::unique_ptr<Image> blend(app.CreateBlendedImage(&source, Rect(0, 0, 2, 1), &source, Rect(2, 0, 2, 1), 1.0));
    ASSERT_NE(blend, nullptr);
    EXPECT_EQ(static_cast<MemoryImage*>(blend.get())->GetBits()[0], 0xFF000002u);
    // The rectangles are 2x1 and 1x1. Blending pairs pixels without scaling, so unequal sizes give
    // null.
    EXPECT_EQ(app.CreateBlendedImage(&source, Rect(0, 0, 2, 1), &source, Rect(0, 0, 1, 1), 0.5), nullptr);
}

TEST(AppServicesTest, ProfileHostKeepsTextsAndNumbersUnderTheSettingsKey)
{
    ServicesApp app;
    app.Init();
    ProfileHost* host = app.GetProfileHost();
    ASSERT_NE(host, nullptr);
    const DualString wide(U"Jos\u00e9 \u0141ukasz");
    // The texts cover plain ASCII, a letter beyond Latin-1 that needs wide storage, and an empty
    // value. The empty one must read back successfully, unlike a name that was never written.
    const struct {
        const char* mName;
        DualString mValue;
    } kTexts[] = {{"UserProfile", DualString("Anna")}, {"WideName", wide}, {"Empty", DualString()}};
    for (const auto& c : kTexts) {
        host->WriteRegistryText(c.mName, c.mValue);
        DualString read;
        ASSERT_TRUE(host->ReadRegistryText(c.mName, read)) << c.mName;
        EXPECT_TRUE(read == c.mValue) << c.mName << " read " << read.Length() << " wide " << read.IsWide() << " want "
                                      << c.mValue.Length();
    }
    host->WriteRegistryInt("UserProfileInt", -7);
    int32_t number = 0;
    ASSERT_TRUE(host->ReadRegistryInt("UserProfileInt", number));
    EXPECT_EQ(number, -7);
    DualString missing;
    EXPECT_FALSE(host->ReadRegistryText("Missing", missing));
    EXPECT_FALSE(host->ReadRegistryInt("UserProfile", number)) << "a text is not a number";
    // The host looks at the key on each call rather than remembering it, so clearing it affects
    // the host obtained earlier, and the number written above can no longer be read.
    app.mRegKey.clear();
    EXPECT_FALSE(host->ReadRegistryInt("UserProfileInt", number)) << "no settings key, no settings";
}

TEST(AppServicesTest, FontHostReportsMissingImagesAndShowsErrorsAsBoxes)
{
    ServicesApp app;
    FontHost* host = app.GetFontHost();
    ASSERT_NE(host, nullptr);
    bool created = true;
    // A missing layer image comes back as an empty handle, so callers have to check the image
    // before using it.
    SharedImageHandle handle = host->GetSharedImage("/nonexistent/folder/layer.png", created);
    EXPECT_EQ(handle.GetImage(), nullptr);
    // Font errors go through the application's Popup without the fatal flag, so a bad font does
    // not end the program.
    host->ShowFontError(DualString("Font error"));
    ASSERT_EQ(app.mPopups.size(), 1u);
    EXPECT_EQ(app.mPopups[0], "Font error");
    EXPECT_FALSE(app.mFatal);
}

TEST(AppServicesTest, FontLayerImagesAreTheApplicationsSharedImages)
{
    ServicesApp app;
    RegisterImageReaders();
    FontHost* host = app.GetFontHost();
    const std::string path = std::string(KOVA_TEST_DIR) + "/kova/resources/fixtures/tiny.png";
    bool created = false;
    SharedImageHandle layer = host->GetSharedImage(path, created);
    EXPECT_TRUE(created);
    EXPECT_NE(dynamic_cast<NativeImage*>(layer.GetImage()), nullptr) << "drawn like every other picture";
    // The host and the application share one table. A request for the same path with an empty
    // variant finds the entry the host made, so the picture is not read twice.
    ImageRequest request(path);
    SharedImageHandle same = app.GetSharedImage(request, "", created);
    EXPECT_FALSE(created);
    EXPECT_EQ(same.GetImage(), layer.GetImage());
    SharedImageHandle blank = host->GetSharedImage("!fontlayer", created);
    ASSERT_NE(blank.GetImage(), nullptr) << "a '!' name is an empty image to draw into";
    EXPECT_EQ(blank.GetImage()->mWidth, 0);
    // The three handles must let go first, or the purge would keep both images.
    for (SharedImageHandle* handle : {&layer, &same, &blank})
        handle->Release();
    app.PurgeUnusedSharedImages();
}

// Several threads ask for the same new pictures at once (fonts load on the
// loading thread while the main thread loads others): each picture is read
// once, and every thread gets that one image.
void ExpectOneImagePerNewName(const std::function<SharedImageHandle(const std::string&, bool&)>& get)
{
    Kova::Test::TempFolder folder;
    ImageLib::Image png(new uint32_t[256 * 256](), 256, 256, true); // big enough to take a while to read
    std::vector<std::string> paths;
    // The files are written to a fresh temporary folder on each call, so their names are new to
    // the shared table and the first request really has to read them.
    for (int i = 0; i < 12; ++i) {
        paths.push_back(folder / ("layer" + std::to_string(i) + ".png"));
        ASSERT_TRUE(WritePngImage(paths.back(), png));
    }
    constexpr int kThreads = 6;
    // Both tables get their full size before the threads start, and each thread writes to its own
    // row. The results therefore need no lock and no row moves while in use.
    std::vector<std::vector<SharedImageHandle>> handles(kThreads, std::vector<SharedImageHandle>(paths.size()));
    std::vector<std::vector<char>> made(kThreads, std::vector<char>(paths.size()));
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Holds the threads until the last of the six arrives. Without it, an early thread
            // could finish reading before the others begin, and the race would go untested.
            start.arrive_and_wait();
            for (size_t i = 0; i < paths.size(); ++i) {
                bool created = false;
                handles[size_t(t)][i] = get(paths[i], created);
                made[size_t(t)][i] = created;
            }
        });
    // Joining comes before the checks, so the results are complete and can be read without further
    // synchronisation.
    for (std::thread& thread : threads)
        thread.join();
    for (size_t i = 0; i < paths.size(); ++i) {
        int makers = 0;
        for (int t = 0; t < kThreads; ++t) {
            ASSERT_NE(handles[size_t(t)][i].GetImage(), nullptr);
            EXPECT_EQ(handles[size_t(t)][i].GetImage(), handles[0][i].GetImage()) << paths[i] << " thread " << t;
            // Adds up the created flags. Of six threads asking for a name, one must report making
            // the image and five finding it, so a sum of 2 means a double read and 0 means nobody
            // was told.
            makers += made[size_t(t)][i];
        }
        EXPECT_EQ(makers, 1) << paths[i];
    }
    // Releases the handles before the registry frees its unused images, so the second run of this
    // helper starts without leftovers.
    for (auto& row : handles)
        for (SharedImageHandle& handle : row)
            handle.Release();
    (void)ImageRegistry::Get().FreeSharedImages();
}

TEST(AppServicesTest, ThreadsAskingForTheSameNewPictureShareOneImage)
{
    ServicesApp app;
    RegisterImageReaders();
    FontHost* host = app.GetFontHost();
    {
        // The helper runs twice in this test; the trace tells a failure's reader which of the two
        // loaders was being used.
        SCOPED_TRACE("the application's font host");
        ExpectOneImagePerNewName(
            [host](const std::string& path, bool& created) { return host->GetSharedImage(path, created); });
    }
    {
        SCOPED_TRACE("the loader of hosts without an application");
        ExpectOneImagePerNewName([](const std::string& path, bool& created) { return LoadSharedImage(path, created); });
    }
}

// Belt path files are the application's files: a recorded demo notes their
// writes and the polyline's read (the spline's read bypasses the demo).
TEST(AppServicesTest, PathFilesTakePartInTheDemoLikeOtherFiles)
{
    ServicesApp app;
    app.mRecordingDemo = true;
    Kova::Test::TempFolder folder;
    SplinePath path;
    path.AddPoint(0.0f, 0.0f, -1);
    path.AddPoint(3.0f, 4.0f, -1);
    // Counted from here, so commands recorded earlier do not matter and each step below can be
    // checked by how much it adds.
    const int before = app.mDemoCommandCount;
    ASSERT_TRUE(path.Save(folder / "belt.spl"));
    EXPECT_EQ(app.mDemoCommandCount, before + 1) << "the spline's write";
    SplinePath loaded;
    ASSERT_TRUE(loaded.Load(folder / "belt.spl"));
    EXPECT_EQ(app.mDemoCommandCount, before + 1) << "the spline's read";
    PathPolyline polyline;
    polyline.mPoints = {{0.0f, 0.0f}, {1.0f, 2.0f}};
    ASSERT_TRUE(polyline.Save(folder / "belt.pl"));
    PathPolyline again;
    ASSERT_TRUE(again.Load(folder / "belt.pl"));
    EXPECT_EQ(again.mPoints.size(), 2u);
    // The spline's write added 1 and its read 0; the polyline's write and read add 1 each, giving
    // 3.
    EXPECT_EQ(app.mDemoCommandCount, before + 3) << "the polyline's write and read";
    // Ends the recording before the application is destroyed, so its teardown does not run as part
    // of a demo.
    app.mRecordingDemo = false;
}

} // namespace
