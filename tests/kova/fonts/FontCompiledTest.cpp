// The compiled font form, widths-file fonts and glyph margins.

#include <gtest/gtest.h>

#include <filesystem>

#include "FontTestHost.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/fonts/FontData.h"
#include "KovaAppFramework/platform/FileTable.h"
#include "OruLib/DataSync.h"
#include "OruLib/FileUtil.h"

namespace Kova {
namespace {

using FontTest::TestHost;

// Serialises a font through the same Sync that reads it back. The bytes are copied out because the
// writer belongs to the local sync. Comparing two such results compares whole fonts.
std::vector<uint8_t> Compile(FontData& data)
{
    DataSync sync;
    sync.InitWrite(1024);
    data.Sync(sync);
    const DataWriter* w = sync.GetWriter();
    return std::vector<uint8_t>(w->GetData(), w->GetData() + w->GetLength());
}

// Writes a single layer in the layout of the given version. The layer is not const because Sync
// can change it even while writing, as the test of the two heights shows.
std::vector<uint8_t> CompileLayer(FontLayer& layer, int version)
{
    DataSync sync;
    sync.InitWrite(1024);
    layer.Sync(sync, version);
    const DataWriter* w = sync.GetWriter();
    return std::vector<uint8_t>(w->GetData(), w->GetData() + w->GetLength());
}

// Reads a whole compiled record; false when it throws.
bool ReadCompiled(FontData& data, const std::vector<uint8_t>& bytes)
{
    // Sync reports damaged input by throwing, so OruException becomes false here. Other exceptions
    // pass through and fail the test.
    try {
        DataSync sync;
        sync.InitRead(bytes);
        data.Sync(sync);
        return true;
    } catch (const OruException&) {
        return false;
    }
}

TEST(FontCompiled, ToolFontLoadsFromDescriptorAndCompiledFormIdentically)
{
    TestHost host;
    FontData text;
    (void)text.Load(&host, FontTest::FixtureFontPath());
    ASSERT_TRUE(text.mInitialized) << (host.mErrors.empty() ? "" : host.mErrors[0]);
    EXPECT_EQ(text.mFontLayerList.size(), 3u);
    const std::string folder = FontTest::MakeTempFolder("compiled");
    const std::string bin = folder + "dejavu10.bin";
    ASSERT_TRUE(text.SaveCompiled(bin));
    FontData compiled;
    // The compiled file lies in a temp folder without the picture, so the fixture font's folder is
    // passed as the place to look for images.
    ASSERT_TRUE(compiled.LoadCompiled(&host, bin, PathFolder(FontTest::FixtureFontPath(), false)));
    EXPECT_TRUE(host.mErrors.empty());
    // Writing both fonts out again compares their serialised fields at once, without listing them.
    EXPECT_EQ(Compile(compiled), Compile(text));
    const FontLayer* main = compiled.FindLayer("MAIN");
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->mImage.IsEmpty());
    EXPECT_GT(main->GetCharData('A').mWidth, 0);
    // Kerning is kept on the second glyph and looked up by the first, so this is the pair L then
    // T.
    EXPECT_NE(main->GetCharData('T').GetKerningOffset('L'), 0); // DejaVu kerns L-T
}

// Fifty glyphs are written without the tag and fifty-one with it, so the two counts pin both sides
// of the limit.
TEST(FontCompiled, VectorTagFromFiftyOneGlyphs)
{
    for (int count : {50, 51}) {
        FontLayer layer(nullptr, "L");
        layer.mCharData.resize(size_t(count));
        const std::vector<uint8_t> bytes = CompileLayer(layer, 7);
        // Built from iterators, so zero bytes in the data do not end the string before the search.
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_EQ(text.find("TCEV") != std::string::npos, count == 51) << count;
    }
}

// Fields left at their defaults take no space. What remains is one byte of presence bits, one for
// the character and two for the width, low byte first: 9, 0.
TEST(FontCompiled, GlyphWithCharAndWidthIsFourBytes)
{
    CharData glyph('A');
    glyph.mWidth = 9;
    DataSync sync;
    sync.InitWrite(16);
    glyph.Sync(sync, 7);
    const DataWriter* w = sync.GetWriter();
    ASSERT_EQ(w->GetLength(), 4);
    EXPECT_EQ(w->GetData()[0], 0x20); // only the sixth presence bit
    EXPECT_EQ(w->GetData()[1], 'A');
    EXPECT_EQ(w->GetData()[2], 9);
    EXPECT_EQ(w->GetData()[3], 0);
}

TEST(FontCompiled, VersionRangeAndForcedCharMap)
{
    FontData source;
    source.mInitialized = true;
    // Both entries are deliberately wrong. Reading must replace them with the fixed mappings, 160
    // to 32 and 1 to 45, whatever the file says.
    source.mCharMap[160] = 'x';
    source.mCharMap[1] = 'y';
    std::vector<uint8_t> bytes = Compile(source);
    FontData read;
    ASSERT_TRUE(ReadCompiled(read, bytes));
    EXPECT_EQ(read.mCharMap[160], 32);
    EXPECT_EQ(read.mCharMap[1], 45);
    for (uint8_t version : {1, 8}) {
        // The version is the first byte of the record. The rest stays valid, so the version alone
        // must cause the refusal.
        bytes[0] = version;
        FontData bad;
        EXPECT_FALSE(ReadCompiled(bad, bytes)) << int(version);
    }
}

// A version 5 file keeps kerning on the first glyph of a pair, indexed by the second.
TEST(FontCompiled, VersionFiveKerningMovesToTheSecondGlyph)
{
    FontLayer old(nullptr, "L");
    CharData& a = old.GetOrCreateCharData('A');
    // The old layout needs a slot for each possible second character, hence 256 entries on 'A'.
    a.mKerningOffsets.assign(256, 0);
    a.mKerningOffsets['V'] = -2;
    old.GetOrCreateCharData('V').mWidth = 5;
    const std::vector<uint8_t> bytes = CompileLayer(old, 5);
    FontLayer read(nullptr, "");
    DataSync sync;
    sync.InitRead(bytes);
    read.Sync(sync, 5);
    EXPECT_TRUE(read.mCharsDirect);
    // The -2 stored as A['V'] in the file is now found as V['A'], and the table on 'A' is gone.
    EXPECT_EQ(read.GetCharData('V').GetKerningOffset('A'), -2);
    EXPECT_TRUE(read.GetCharData('A').mKerningOffsets.empty());
}

TEST(FontCompiled, VersionFourStoresTwoHeights)
{
    FontLayer layer(nullptr, "L");
    layer.mHeight = 0;
    layer.mDefaultHeight = 12;
    const size_t v4 = CompileLayer(layer, 4).size();
    const size_t v5 = CompileLayer(layer, 5).size();
    // The second height takes four more bytes in version 4.
    EXPECT_EQ(v4, v5 + 4);
    FontLayer copy(layer);
    (void)CompileLayer(copy, 7);
    // Writing also settles the heights: mHeight was 0 and takes the default height of 12, so both
    // fields end up equal.
    EXPECT_EQ(copy.mHeight, 12);
    EXPECT_EQ(copy.mDefaultHeight, 12);
}

TEST(FontCompiled, DamagedFilesFailTheLoad)
{
    TestHost host;
    FontData text;
    (void)text.Load(&host, FontTest::FixtureFontPath());
    const std::vector<uint8_t> good = Compile(text);
    const std::string folder = FontTest::MakeTempFolder("damaged");
    // The cuts run from an empty file, through one that stops after three bytes, to one that lacks
    // just its last byte.
    for (size_t cut : {size_t(0), size_t(3), size_t(200), good.size() / 2, good.size() - 1}) {
        ASSERT_TRUE(WriteFileBytes(folder + "cut.bin", good.data(), int64_t(cut)));
        FontData data;
        EXPECT_FALSE(data.LoadCompiled(&host, folder + "cut.bin", folder)) << cut;
    }
}

// A file the pak table lists but that cannot be read used to count as a loaded empty font.
TEST(FontCompiled, UnreadableFileListedInPakFails)
{
    KovaFileTable table;
    // An entry with empty info: the table knows the path, but there is no content to read behind
    // it.
    table.SetEntry("fonts/ghost.bin", KovaFileTableInfo());
    KovaFileTable* saved = gFileTable;
    gFileTable = &table;
    FontData data;
    // The checks up to the restore are EXPECT, not ASSERT. An early return would leave gFileTable
    // pointing at the local table after it is destroyed.
    EXPECT_FALSE(data.LoadCompiled(nullptr, "fonts/ghost.bin", ""));
    EXPECT_FALSE(data.mInitialized);
    gFileTable = saved;
}

// Glyph rects read from a compiled file are checked against the layer image.
TEST(FontCompiled, GlyphRectOutsideTheImageFailsTheLoad)
{
    TestHost host;
    FontData text;
    (void)text.Load(&host, FontTest::FixtureFontPath());
    ASSERT_TRUE(text.mInitialized);
    // The rect reaches from x = 500 to 540, past the layer image. Saving does not object; the
    // check happens when the file is loaded.
    text.FindLayer("MAIN")->GetOrCreateCharData('A').mImageRect = Rect(500, 0, 40, 8);
    const std::string folder = FontTest::MakeTempFolder("outside");
    ASSERT_TRUE(text.SaveCompiled(folder + "f.bin"));
    FontData data;
    // The real image folder is passed so that the picture loads and the rect is what fails.
    EXPECT_FALSE(data.LoadCompiled(&host, folder + "f.bin", PathFolder(FontTest::FixtureFontPath(), false)));
    ASSERT_FALSE(host.mErrors.empty());
    EXPECT_NE(host.mErrors.back().find("Image rectangle out of bounds"), std::string::npos);
}

TEST(FontCompiled, MissingLayerImageFailsWithItsPath)
{
    TestHost host;
    FontData text;
    (void)text.Load(nullptr, FontTest::FixtureFontPath());
    const std::string folder = FontTest::MakeTempFolder("noimage");
    ASSERT_TRUE(text.SaveCompiled(folder + "f.bin"));
    FontData data;
    // With an empty image folder, the picture is looked for beside the compiled file, as the path
    // in the message shows.
    EXPECT_FALSE(data.LoadCompiled(&host, folder + "f.bin", ""));
    ASSERT_EQ(host.mErrors.size(), 1u);
    EXPECT_NE(host.mErrors[0].find("Failed to Load Image: " + folder + "dejavu10.png"), std::string::npos)
        << host.mErrors[0];
}

TEST(FontCompiled, WidthsFileFont)
{
    const std::string folder = FontTest::MakeTempFolder("widths");
    // The first line holds the width of the space and the ascent. Each further line holds a
    // character and its width.
    FontTest::WriteTextFile(folder + "w.txt", "6 12\nA 10\nb 8\n");
    MemoryImage image;
    // The glyphs sit side by side from the left, so the width is 10 + 8 = 18. Their rects take the
    // full image height of 14.
    image.Create(18, 14);
    FontData data;
    ASSERT_TRUE(data.LoadWidthsFont(&image, folder + "w.txt"));
    const FontLayer& layer = *data.FindLayer("");
    EXPECT_EQ(layer.GetCharData(' ').mWidth, 6);
    EXPECT_EQ(layer.mAscent, 12);
    EXPECT_EQ(layer.GetCharData('A').mImageRect, Rect(0, 0, 10, 14));
    EXPECT_EQ(layer.GetCharData('b').mImageRect, Rect(10, 0, 8, 14));
    // A letter without a glyph borrows the one of the other case: 'a' uses 'A' and 'B' uses 'b'.
    // 'c' has neither and stays mapped to itself.
    EXPECT_EQ(data.mCharMap['a'], 'A');
    EXPECT_EQ(data.mCharMap['B'], 'b');
    EXPECT_EQ(data.mCharMap['c'], 'c');
    FontData missing;
    EXPECT_FALSE(missing.LoadWidthsFont(&image, folder + "none.txt"));
}

TEST(FontCompiled, GlyphMargins)
{
    MemoryImage image;
    image.Create(16, 4);
    uint32_t* bits = image.GetBits();
    // Columns 0 to 3 and 11 to 15 are opaque and those between are clear. The rect of 'b' covers
    // columns 8 to 11, so only its last column has ink.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x)
            bits[y * 16 + x] = (x < 4 || x >= 11) ? 0xFF000000 : 0;
    FontLayer layer(nullptr, "L");
    layer.mImage.SetUnshared(&image);
    layer.GetOrCreateCharData('a').mImageRect = Rect(0, 0, 4, 4); // fully opaque
    layer.GetOrCreateCharData('b').mImageRect = Rect(8, 0, 4, 4); // ink starts 3 pixels in
    layer.ComputeSubPixelBounds();
    EXPECT_EQ(layer.GetCharData('a').mSubPixelPad, (std::array<uint8_t, 4>{0, 0, 0, 0}));
    // Three empty columns on the left push the pad to 255, the highest value a uint8_t can hold.
    EXPECT_EQ(layer.GetCharData('b').mSubPixelPad[0], 255);
    float l, t, r, b;
    layer.GetCharData('a').GetUVInsets(l, t, r, b);
    // Without any pad the insets span the whole glyph, from 0 to 1.
    EXPECT_FLOAT_EQ(l, 0);
    EXPECT_FLOAT_EQ(r, 1);
}

} // namespace
} // namespace Kova
