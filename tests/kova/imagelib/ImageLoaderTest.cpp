/*
 * Takes images from a name in a request to finished pixels, using real files in a scratch folder.
 * The loader tries the name under its prefixes and extensions, has the matching reader decode the
 * file, then joins a separate alpha image if there is one; found names and error text go back into
 * the request and the image. Later tests pass the result on to a MemoryImage, which can load it
 * again, and to the store that keeps decoded images. The file table, prefixes, switches and reader
 * slots are globals, so a test that changes one relies on the fixture to reset it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/imagelib/DecodedImageStore.h"
#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"
#include "KovaAppFramework/graphics/imagelib/JpegImage.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "KovaAppFramework/platform/FileTable.h"
#include "tests/kova/imagelib/ImageTestFiles.h"

namespace Kova {
namespace {

// Runs in a scratch folder (relative names as the game uses them) with every
// reader registered and the loader's settings restored afterwards.
class ImageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mOldDir = std::filesystem::current_path();
        std::filesystem::current_path(mFolder.Path());
        RegisterAllImageReaders();
        mOldTable = gFileTable;
        // With no table set the loader looks on disk, which is what tests without a table of their
        // own depend on.
        gFileTable = nullptr;
    }

    void TearDown() override
    {
        // Members are destroyed after TearDown, so the process has left the scratch folder before
        // mFolder goes.
        std::filesystem::current_path(mOldDir);
        // Some tests point this global at a table on their own stack. That table is gone once the
        // test body returns, so the pointer must be replaced before anything loads again.
        gFileTable = mOldTable;
        gAllowDirUnderscoreAlpha = true;
        ImageLoaderPakOnly = true;
        SetLocalizedImagePrefix("");
        SetHighResImagePrefix("");
        // Brings back the JPEG reader after the test that swaps it for another.
        RegisterAllImageReaders();
        ImageLib::gKeepDecodedImages = false;
    }

    static void CreateParent(const std::string& name)
    {
        const std::filesystem::path parent = std::filesystem::path(name).parent_path();
        // A bare name such as "strip.png" has an empty parent, and then there is no folder to
        // create.
        if (!parent.empty())
            std::filesystem::create_directories(parent);
    }

    // A PNG of one colour (blue byte = the alpha it gives as a companion).
    static void WritePng(const std::string& name, int width, int height, uint32_t color)
    {
        CreateParent(name);
        ImageLib::Image image(width, height, false);
        std::fill_n(image.mBits, width * height, color);
        // ASSERT_TRUE only returns from this helper. The test is marked as failed but runs on, so
        // a later null image may just be the result of a failed write.
        ASSERT_TRUE(WritePngImage(name, image));
    }

    // Plain grey, because JPEG is lossy and the tests look at the name and size of these files,
    // not at their colours.
    static void WriteJpeg(const std::string& name, int width, int height)
    {
        CreateParent(name);
        ImageLib::Image image(width, height, false);
        std::fill_n(image.mBits, width * height, 0xFF808080u);
        ASSERT_TRUE(WriteJpegImage(name, image));
    }

    static std::unique_ptr<ImageLib::Image> Load(ImageRequest& request) { return LoadImageFile(request); }

    ImageTest::ImageTempFolder mFolder;
    std::filesystem::path mOldDir;
    KovaFileTable* mOldTable = nullptr;
};

TEST_F(ImageLoaderTest, ColourImageTakesTheUnderscoreCompanionsBlue)
{
    WritePng("images/foo.png", 2, 2, 0xFF112233);
    WritePng("images/foo_.png", 2, 2, 0xFF000077);
    ImageRequest request("images/foo");
    const auto image = Load(request);
    ASSERT_NE(image, nullptr);
    // The last of the four pixels: the companion's blue 0x77 has replaced the file's own alpha
    // 0xFF.
    EXPECT_EQ(image->GetBits()[3], 0x77112233u);
    EXPECT_EQ(image->mFileName, "images/foo.png");
    EXPECT_EQ(image->mAlphaFileName, "images/foo_.png");
    EXPECT_TRUE(request.mErrorText.empty());

    // Passing false turns off the search for a companion, so the alpha stays as stored although
    // foo_.png is there.
    ImageRequest noAlpha("images/foo", false);
    EXPECT_EQ(Load(noAlpha)->GetBits()[0], 0xFF112233u);
}

TEST_F(ImageLoaderTest, GivenExtensionLimitsTheProbeAndJpegComesFirst)
{
    WritePng("images/foo.png", 2, 2, 0xFF112233);
    WriteJpeg("images/foo.jpg", 4, 4);
    // A bare name finds the JPEG first. The extension is matched without regard to case, and the
    // name reported is that of the file. ".jpeg" does not stand in for ".jpg", and a given
    // extension is not swapped for another, so the last two find nothing.
    const struct {
        const char* mName;
        const char* mFound; ///< null: nothing found
    } cases[] = {
        {"images/foo", "images/foo.jpg"}, {"images/foo.png", "images/foo.png"}, {"images/foo.PNG", "images/foo.png"},
        {"images/foo.jpeg", nullptr},     {"images/foo.gif", nullptr},
    };
    for (const auto& c : cases) {
        ImageRequest request(c.mName, false);
        const auto image = Load(request);
        if (c.mFound == nullptr) {
            EXPECT_EQ(image, nullptr) << c.mName;
        } else {
            ASSERT_NE(image, nullptr) << c.mName;
            EXPECT_EQ(image->mFileName, c.mFound);
        }
    }
}

TEST_F(ImageLoaderTest, DotBeforeTheLastSlashIsNoExtension)
{
    // The only dot is in the folder name. Were ".dir/foo" taken for an extension, no reader would
    // match and the load would fail.
    WritePng("data.dir/foo.png", 1, 1, 0xFF000000);
    ImageRequest request("data.dir/foo", false);
    const auto image = Load(request);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mFileName, "data.dir/foo.png");
}

TEST_F(ImageLoaderTest, PakTableAnswersSizesAndLimitsTheProbe)
{
    KovaFileTable table;
    KovaFileTableInfo info;
    info.mWidth = 33;
    info.mHeight = 44;
    // No such file is written to disk, so the size below can come from the table alone.
    table.SetEntry("images/listed.png", info);
    gFileTable = &table;
    WritePng("images/unlisted.png", 2, 2, 0xFF000000);

    ImageRequest sizeOnly("images/listed", false);
    sizeOnly.SetSizeOnly();
    const auto size = Load(sizeOnly);
    ASSERT_NE(size, nullptr);
    EXPECT_FALSE(size->HasPixels());
    EXPECT_EQ(size->mWidth, 33);
    EXPECT_EQ(size->mHeight, 44);

    ImageRequest unlisted("images/unlisted", false);
    EXPECT_EQ(Load(unlisted), nullptr) << "a name the table lacks is not looked for on disk";
    // The same request now succeeds: with the switch off, a name missing from the table is looked
    // for on disk as well.
    ImageLoaderPakOnly = false;
    EXPECT_NE(Load(unlisted), nullptr);
}

TEST_F(ImageLoaderTest, ListedFileThatCannotBeReadBecomesAnInvisiblePlaceholder)
{
    // Both files exist and are listed but cannot be decoded. What differs is the size in the
    // table, which is what a placeholder is built from.
    KovaFileTable table;
    KovaFileTableInfo info;
    info.mWidth = 5;
    info.mHeight = 3;
    table.SetEntry("images/broken.png", info);
    info.mWidth = 65535;
    info.mHeight = 65535;
    table.SetEntry("images/huge.png", info);
    gFileTable = &table;
    mFolder.Write("images/broken.png", "\x89PNG damaged");
    mFolder.Write("images/huge.png", "\x89PNG damaged");

    ImageRequest request("images/broken", false);
    const auto image = Load(request);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->IsPalettised());
    EXPECT_EQ(image->mWidth, 5);
    // Every index must lead to a transparent entry, so both ends of the table are checked.
    EXPECT_EQ(image->mColorTable[0], 0u);
    EXPECT_EQ(image->mColorTable[255], 0u);
    // A placeholder is not null, so the error text is how a caller learns that the file was
    // damaged.
    EXPECT_NE(request.mErrorText.find("images/broken.png"), std::string::npos);

    ImageRequest huge("images/huge", false);
    EXPECT_EQ(Load(huge), nullptr) << "no placeholder beyond the size caps";
}

TEST_F(ImageLoaderTest, DamagedFileWithoutPakGivesNullAndTheReason)
{
    // The file stops right after the width and height. With no table to supply a size, there is
    // nothing to build a placeholder from.
    mFolder.Write("images/bad.gif", "GIF89a" + ImageTest::LE16(2) + ImageTest::LE16(2));
    ImageRequest request("images/bad", false);
    EXPECT_EQ(Load(request), nullptr);
    EXPECT_NE(request.mErrorText.find("images/bad.gif"), std::string::npos) << request.mErrorText;
}

TEST_F(ImageLoaderTest, CompanionOfAnotherSizeIsRefusedWithTheMismatchText)
{
    // An alpha of 0x80 instead of 0xFF shows that the image keeps its own alpha when the companion
    // is refused.
    WritePng("images/foo.png", 2, 2, 0x80112233);
    WritePng("images/foo_.png", 3, 2, 0xFF000077);
    ImageRequest request("images/foo");
    const auto image = Load(request);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetBits()[0], 0x80112233u);
    // The message uses the names without extensions. The load itself still succeeds, so callers
    // must read the text to notice the mismatch.
    EXPECT_EQ(request.mErrorText, "AlphaImage size mismatch between images/foo and images/foo_");
}

TEST_F(ImageLoaderTest, AlphaGridNeedsTheCellSize)
{
    WritePng("strip.png", 200, 100, 0xFF112233);
    WritePng("cell.png", 100, 100, 0xFF000044);
    WritePng("wrong.png", 200, 100, 0xFF000044);
    ImageRequest request("strip", false);
    request.mAlphaFileName = "cell";
    // Two columns over a strip 200 wide make cells of 100; the row count is left at its default,
    // which here gives one row of height 100.
    request.mAlphaGridCols = 2;
    const auto image = Load(request);
    ASSERT_NE(image, nullptr);
    // Pixel 150 lies in the second cell, at x = 50 of it, so the alpha was repeated and not just
    // laid over the first cell.
    EXPECT_EQ(image->GetBits()[150], 0x44112233u);
    EXPECT_TRUE(request.mErrorText.empty());

    // This one has the size of the whole strip and would suit a plain merge, but with a grid the
    // alpha must be the size of one cell.
    request.mAlphaFileName = "wrong";
    const auto mismatched = Load(request);
    ASSERT_NE(mismatched, nullptr);
    EXPECT_EQ(request.mErrorText, "GridAlphaImage size mismatch between strip and wrong");
}

TEST_F(ImageLoaderTest, ExplicitAlphaImageThatIsMissing)
{
    WritePng("pic.png", 1, 1, 0xFF112233);
    ImageRequest request("pic");
    // A named alpha image that is not found is reported but does not fail the load; the colour
    // image comes back opaque.
    request.mAlphaFileName = "images/missing";
    const auto image = Load(request);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetBits()[0], 0xFF112233u);
    EXPECT_EQ(request.mErrorText, "Alpha image not found: images/missing");
}

TEST_F(ImageLoaderTest, CompanionAloneGivesAMaskInTheAlphaColour)
{
    WritePng("images/foo_.png", 2, 1, 0xFF0000C0);
    ImageRequest request("images/foo");
    const auto image = Load(request);
    ASSERT_NE(image, nullptr);
    // With no colour file the blue byte 0xC0 becomes the alpha of the request's mask colour, which
    // is white unless it is set.
    EXPECT_EQ(image->GetBits()[1], 0xC0FFFFFFu);

    request.mAlphaColor = 0x00FF00;
    EXPECT_EQ(Load(request)->GetBits()[0], 0xC000FF00u);

    // A size-only request also falls back to the companion when the plain file does not exist.
    ImageRequest size("images/foo");
    size.SetSizeOnly();
    const auto sizeOnly = Load(size);
    ASSERT_NE(sizeOnly, nullptr);
    EXPECT_EQ(sizeOnly->mWidth, 2);
}

TEST_F(ImageLoaderTest, UnderscoreBeforeTheFilePartFollowsTheSwitch)
{
    WritePng("images/foo.png", 1, 1, 0xFF112233);
    WritePng("images/_foo.png", 1, 1, 0xFF000055);
    ImageRequest request("images/foo");
    // The temporary image lives until the end of the statement, so its pixel is read before the
    // buffer is freed. Keeping the pointer from GetBits for a later line would not work.
    EXPECT_EQ(Load(request)->GetBits()[0], 0x55112233u);
    EXPECT_EQ(Load(request)->mAlphaFileName, "images/_foo.png");
    // The switch is read at load time, so the same request now ignores _foo.png.
    gAllowDirUnderscoreAlpha = false;
    EXPECT_EQ(Load(request)->GetBits()[0], 0xFF112233u);
}

TEST_F(ImageLoaderTest, LocalisedCopyComesFirstAndIsRecorded)
{
    WritePng("images/foo.png", 1, 1, 0xFF111111);
    WritePng("localization/lang/de/images/foo.png", 1, 1, 0xFF222222);
    SetLocalizedImagePrefix("localization/lang/de");
    // The prefix was set without a slash at the end and comes back with one, ready to be put
    // before a name.
    EXPECT_EQ(GetLocalizedImagePrefix(), "localization/lang/de/");
    ImageRequest request("images/foo", false);
    const auto image = Load(request);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetBits()[0], 0xFF222222u);
    // The recorded name includes the language folder but no extension.
    EXPECT_EQ(request.mFoundName, "localization/lang/de/images/foo");

    ImageRequest plainOnly("images/foo", false);
    plainOnly.mAllowLocalizedFolder = false;
    EXPECT_EQ(Load(plainOnly)->GetBits()[0], 0xFF111111u);
    // An empty name means that the plain file answered. The same holds below, where the German
    // folder has no copy of bar.
    EXPECT_TRUE(plainOnly.mFoundName.empty());

    ImageRequest fallsBack("images/bar", false);
    WritePng("images/bar.png", 1, 1, 0xFF333333);
    EXPECT_EQ(Load(fallsBack)->GetBits()[0], 0xFF333333u);
    EXPECT_TRUE(fallsBack.mFoundName.empty());
}

TEST_F(ImageLoaderTest, HighResCopyIsDrawnAtThePlainSize)
{
    WritePng("hd/images/foo.png", 4, 2, 0xFF222222);
    WritePng("images/foo.png", 2, 1, 0xFF111111);
    WritePng("hd/images/orphan.png", 4, 2, 0xFF222222);
    SetHighResImagePrefix("hd");
    ImageRequest request("images/foo", false);
    const auto image = Load(request);
    ASSERT_NE(image, nullptr);
    // Two sizes are kept: mWidth counts the 4 pixels of the hd file, while the logical size, 2 x
    // 1, is read from the plain file.
    EXPECT_EQ(image->mWidth, 4);
    EXPECT_EQ(image->mLogicalWidth, 2);
    EXPECT_EQ(image->mLogicalHeight, 1);
    ImageRequest orphan("images/orphan", false);
    EXPECT_EQ(Load(orphan), nullptr) << "a high-resolution copy needs its plain file";
}

TEST_F(ImageLoaderTest, ReaderSlotsFollowTheRegistration)
{
    WriteJpeg("pic.jpg", 2, 2);
    ImageRequest request("pic", false);
    ASSERT_NE(Load(request), nullptr);
    // The JP2 reader takes over the JPEG slot, so pic.jpg, the only file here, is no longer found
    // until the JPEG reader is registered again.
    ReplaceJpegReaderWithJp2();
    EXPECT_EQ(Load(request), nullptr);
    RegisterJpegImageReader();
    EXPECT_NE(Load(request), nullptr);
}

TEST_F(ImageLoaderTest, SoftwareImageTakesTheDecodedPixelsAndKeepsTheRequest)
{
    WritePng("images/foo.png", 2, 2, 0xFF112233);
    WritePng("images/foo_.png", 2, 2, 0xFF000077);
    ImageRequest request("images/foo");
    MemoryImage image;
    ASSERT_TRUE(request.LoadInto(image));
    EXPECT_EQ(image.mWidth, 2);
    EXPECT_EQ(image.GetBits()[0], 0x77112233u);
    // A MemoryImage keeps one word more than width * height and puts a guard value there; for 2 x
    // 2 pixels that is index 4.
    EXPECT_EQ(image.GetBits()[4], kBitsGuardWord);
    // The folder is left out of both stored paths.
    EXPECT_EQ(image.mFilePath, "foo.png");
    EXPECT_EQ(image.mAlphaFilePath, "foo_.png");

    // A palettised result hands over its indices and table; the request is kept.
    mFolder.Write("pal.gif", ImageTest::MakeGif({2, 1, {0xFF0000, 0x00FF00}, false, -1, false, {1, 0}, {}, 0, {}}));
    ImageRequest gif("pal", false);
    auto decoded = LoadImageFile(gif);
    ASSERT_NE(decoded, nullptr);
    MemoryImage palettised;
    palettised.SetFromDecodedImage(*decoded, &gif);
    // Taking over empties the decoded image, so its buffers must not be used after this call.
    EXPECT_EQ(decoded->mColorIndices, nullptr) << "the buffers changed hands";
    ASSERT_NE(palettised.mColorIndices, nullptr);
    // The first pixel of the GIF has index 1, the green entry, so this follows both the indices
    // and the table after the handover.
    EXPECT_EQ(palettised.mColorTable[palettised.mColorIndices[0]], 0xFF00FF00u);
    ASSERT_NE(palettised.mLoadRequest, nullptr);

    // A purged image loads its pixels again through the kept request.
    palettised.DeletePalette();
    ASSERT_TRUE(palettised.EnsureBitsLoaded(false));
    EXPECT_TRUE(palettised.HasData());

    ImageRequest missing("nothing", false);
    MemoryImage untouched;
    EXPECT_FALSE(missing.LoadInto(untouched));
}

TEST_F(ImageLoaderTest, ReloadSizeTakesTheFileThatAnswersNow)
{
    WritePng("images/pic.png", 4, 3, 0xFF112233);
    ImageRequest request("images/pic", false);
    auto decoded = LoadImageFile(request);
    ASSERT_NE(decoded, nullptr);
    MemoryImage image;
    image.SetFromDecodedImage(*decoded, &request);
    // False means that nothing changed, and the loaded pixels stay.
    EXPECT_FALSE(image.ReloadSize()) << "the same file answers";
    EXPECT_TRUE(image.HasData());

    // A JPEG is probed before a PNG: it answers now, so the pixels go and
    // the image takes its name and size; the pixels come back from it.
    WriteJpeg("images/pic.jpg", 6, 5);
    EXPECT_TRUE(image.ReloadSize());
    EXPECT_EQ(image.mFilePath, "pic.jpg");
    EXPECT_EQ(image.mWidth, 6);
    EXPECT_EQ(image.mHeight, 5);
    // The old 4 x 3 pixels were dropped, so there is no buffer whose size could differ from the
    // image's.
    EXPECT_FALSE(image.HasSeparateBitsSize());
    EXPECT_FALSE(image.HasData());
    // Asking for the bits loads them from the JPEG, and the guard word then sits at index 30,
    // after 6 * 5 pixels.
    ASSERT_NE(image.GetBits(), nullptr);
    EXPECT_EQ(image.GetBits()[6 * 5], kBitsGuardWord);
    EXPECT_FALSE(image.ReloadSize());

    // An image that may not be purged keeps its pixels at their own size.
    std::filesystem::remove("images/pic.jpg");
    // With the JPEG gone the PNG answers again, but the pixels in memory may no longer be dropped.
    image.SetPurgePolicy(false);
    EXPECT_TRUE(image.ReloadSize());
    EXPECT_EQ(image.mWidth, 4);
    // mWidth is now 4 from the PNG, while the buffer still holds rows of 6 from the JPEG. Code
    // that walks the pixels must use GetBitsWidth and GetBitsHeight, or it would step through the
    // rows wrongly.
    EXPECT_EQ(image.GetBitsWidth(), 6);
    EXPECT_EQ(image.GetBitsHeight(), 5);

    MemoryImage noRequest;
    noRequest.Create(2, 2);
    // An image made by Create has no request and so no file to ask.
    EXPECT_FALSE(noRequest.ReloadSize());
}

TEST_F(ImageLoaderTest, KeptDecodesAreCopiesAndAChangedFileIsDecodedAgain)
{
    ImageLib::gKeepDecodedImages = true;
    WritePng("images/kept.png", 3, 2, 0xFF112233);
    WritePng("images/kept_.png", 3, 2, 0xFF000077);
    // The first round decodes and fills the store, and the second is answered with the store
    // switched on and filled.
    for (int load = 0; load < 2; ++load) {
        // The companion's alpha is joined into the copy, never into what was kept.
        ImageRequest request("images/kept");
        auto image = Load(request);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetBits()[5], 0x77112233u) << load;
        EXPECT_EQ(image->mFileName, "images/kept.png");
        EXPECT_TRUE(request.mErrorText.empty());
        // Wipes all 3 * 2 pixels. If the buffer belonged to the store, the second round would read
        // zeros instead of 0x77112233.
        std::fill_n(image->mBits, 6, 0u); // the caller owns its copy
    }
    // Same name and size but another colour, so a store that went by those alone would return the
    // old pixels.
    WritePng("images/kept.png", 3, 2, 0xFF445566);
    ImageRequest changed("images/kept");
    auto image = Load(changed);
    ASSERT_NE(image, nullptr);
    // The new colour with the companion's unchanged 0x77.
    EXPECT_EQ(image->GetBits()[0], 0x77445566u);
    // A file that is gone is not served from memory.
    std::filesystem::remove("images/kept.png");
    ImageRequest gone("images/kept.png", false);
    EXPECT_EQ(Load(gone), nullptr);
}

TEST_F(ImageLoaderTest, KeptBitsTakenBySoftwareImagesStayTheirOwn)
{
    ImageLib::gKeepDecodedImages = true;
    WritePng("images/shared.png", 5, 3, 0xFF102030);
    ImageRequest first("images/shared.png", false);
    ASSERT_NE(Load(first), nullptr); // decoded and kept
    {
        // Two later loads share the kept pixels until one of them writes.
        ImageRequest a("images/shared.png", false);
        ImageRequest b("images/shared.png", false);
        auto decodedA = Load(a);
        auto decodedB = Load(b);
        ASSERT_NE(decodedA, nullptr);
        ASSERT_NE(decodedB, nullptr);
        MemoryImage imageA;
        MemoryImage imageB;
        imageA.SetFromDecodedImage(*decodedA, nullptr);
        imageB.SetFromDecodedImage(*decodedB, nullptr);
        // Writes all 5 * 3 pixels of A through its own pointer. Sharing has to end before this
        // write, or B and the store would turn green too.
        std::fill_n(imageA.GetBits(), 15, 0xFF00FF00u);
        EXPECT_EQ(imageB.GetBits()[14], 0xFF102030u);
        // The guard sits right after the 15 pixels and must survive the fill.
        EXPECT_EQ(imageA.GetBits()[15], kBitsGuardWord);
    }
    // Both were freed; the store still hands out what it kept.
    ImageRequest again("images/shared.png", false);
    auto decoded = Load(again);
    ASSERT_NE(decoded, nullptr);
    EXPECT_TRUE(std::all_of(decoded->mBits, decoded->mBits + 15, [](uint32_t p) { return p == 0xFF102030u; }));
    // A decoded image has 0 in the word after its pixels, where a MemoryImage puts its guard.
    // Finding 0 shows that the guards written by A and B did not reach the kept buffer either.
    EXPECT_EQ(decoded->mBits[15], 0u);
}

TEST_F(ImageLoaderTest, StoreCopiesEveryFormOfADecodedImage)
{
    ImageLib::Image bits(3, 2, false);
    // Gives each pixel a different value, up to 5 * 0x010203 = 0x050A0F, so a shifted or repeated
    // copy would be noticed.
    for (int i = 0; i < 6; ++i)
        bits.mBits[i] = 0xFF000000u | uint32_t(i * 0x010203);
    // A logical size of 6 x 4 over 3 x 2 pixels shows whether the copy carries this size along or
    // resets it to the pixel size.
    bits.SetLogicalSize(6, 4);
    ImageLib::Image palette(2, 2, true);
    palette.mColorIndices[3] = 7;
    palette.mColorTable[7] = 0x80FF0000u;
    palette.mFormatFlags = ImageLib::ImageFormat_Palettised | ImageLib::ImageFormat_Grey;
    for (ImageLib::Image* original : {&bits, &palette}) {
        original->mFileName = "a.png";
        original->mAlphaFileName = "a_.png";
        auto copy = ImageLib::DecodedImageStore::Copy(*original);
        EXPECT_EQ(copy->IsPalettised(), original->IsPalettised());
        EXPECT_EQ(copy->mWidth, original->mWidth);
        EXPECT_EQ(copy->mHeight, original->mHeight);
        EXPECT_EQ(copy->mLogicalWidth, original->mLogicalWidth);
        EXPECT_EQ(copy->mLogicalHeight, original->mLogicalHeight);
        EXPECT_EQ(copy->mFormatFlags, original->mFormatFlags);
        EXPECT_EQ(copy->mFileName, "a.png");
        EXPECT_EQ(copy->mAlphaFileName, "a_.png");
        if (original->IsPalettised()) {
            // The pointers must differ, or both images would refer to one buffer and a change to
            // the copy would alter the original.
            EXPECT_NE(copy->mColorIndices, original->mColorIndices);
            EXPECT_TRUE(std::equal(copy->mColorIndices, copy->mColorIndices + 4, original->mColorIndices));
            // Compares all 256 entries, not just the two that the four pixels use.
            EXPECT_TRUE(std::equal(copy->mColorTable, copy->mColorTable + 256, original->mColorTable));
        } else {
            EXPECT_NE(copy->mBits, original->mBits);
            // Seven words for six pixels: the extra word after the pixels has to be copied as
            // well.
            EXPECT_TRUE(std::equal(copy->mBits, copy->mBits + 7, original->mBits));
        }
    }
}

} // namespace
} // namespace Kova
