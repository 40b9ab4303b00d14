// Image fonts: construction, active layers, measuring and drawing.

#include <gtest/gtest.h>

#include <filesystem>

#include "FontTestHost.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/TextBlock.h"
#include "KovaAppFramework/graphics/fonts/ImageFont.h"
#include "KovaAppFramework/platform/SimdLevel.h"
#include "OruLib/FileUtil.h"
#include "tests/kova/graphics/GoldenPicture.h"
#include "tests/kova/platform/ForcedSimdLevel.h"

namespace Kova {
namespace {

using FontTest::GeneralPathImage;
using FontTest::TestHost;
using KovaTest::ForceSimdLevel;

// A font built in memory: glyphs a (width 10), b (12), A/V kerned, on a 32 x 8 white image.
struct MemoryFont {
    MemoryImage mImage;
    std::unique_ptr<ImageFont> mFont;

    MemoryFont()
    {
        mImage.Create(32, 8);
        uint32_t* bits = mImage.GetBits();
        std::fill(bits, bits + 32 * 8, 0xFFFFFFFFu);
        mFont = std::make_unique<ImageFont>(&mImage, false);
        FontLayer& layer = Main();
        layer.mAscent = 6;
        for (char c : {'a', 'A', 'V'}) {
            CharData& g = layer.GetOrCreateCharData(uint16_t(c));
            g.mWidth = 10;
            g.mImageRect = Rect(0, 0, 4, 8);
        }
        layer.GetOrCreateCharData('b').mWidth = 12;
        layer.SetKerningPair('A', 'V', -3);
    }
    FontLayer& Main() { return mFont->mFontData->mFontLayerList.front(); }
};

TEST(ImageFont, MeasuringWithKerningSpacingAndScale)
{
    MemoryFont f;
    ImageFont& font = *f.mFont;
    EXPECT_EQ(font.CharWidthKern('q', 0), 0);
    EXPECT_EQ(font.CharWidthKern('V', 'A'), 7);
    EXPECT_EQ(font.CharWidthKern('V', 'a'), 10);
    EXPECT_EQ(font.StringWidth(""), 0);
    EXPECT_EQ(font.StringWidth("AV"), 17);
    font.SetSpacing(2);
    EXPECT_EQ(font.StringWidth("AV"), 19);
    font.SetScale(1.5f);
    EXPECT_EQ(font.mAscent, 6); // stale until prepared
    EXPECT_EQ(font.CharWidthKern('V', 'A'), 11);
    EXPECT_EQ(font.mAscent, 9);
    font.SetScale(2.0f);
    EXPECT_EQ(font.GetAscent(), 12); // the metric getters prepare first
}

// Only the characters given an advance or a picture are present: not the
// empty slots a direct table is padded with, nor codes that reach the
// fallback glyph of a direct table starting above 0 or of a sorted table.
TEST(ImageFont, HasAllCharsCountsOnlyRealGlyphs)
{
    MemoryFont direct;
    MemoryFont offset;
    FontLayer& shifted = offset.Main();
    shifted.mCharData.erase(shifted.mCharData.begin(), shifted.mCharData.begin() + 'A');
    shifted.mFirstChar = 'A';
    MemoryFont sorted;
    FontLayer& list = sorted.Main();
    list.mCharData = {list.GetCharData('A'), list.GetCharData('b'), CharData(0x263A)};
    list.mCharData.back().mImageRect = Rect(0, 0, 4, 8);
    list.mCharsDirect = false;
    list.mMinChar = 'A';
    list.mMaxChar = 0x263A;
    const struct {
        ImageFont& mFont;
        DualString mText;
        bool mExpected;
    } cases[] = {
        {*direct.mFont, "", true},
        {*direct.mFont, "abAV", true},
        {*direct.mFont, "c", false},   // padded slot
        {*direct.mFont, "abc", false}, // one missing is enough
        {*direct.mFont, DualString(1, 0), false},
        {*direct.mFont, DualString(1, 0x263A), false}, // past the table: the fallback glyph
        {*offset.mFont, "Vab", true},
        {*offset.mFont, "@", false}, // below the first code: the fallback glyph, which is 'A'
        {*sorted.mFont, DualString(1, 0x263A), true},
        {*sorted.mFont, "Ab", true},
        {*sorted.mFont, "c", false}, // not found: the fallback glyph, which is 'A'
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mFont.HasAllChars(c.mText), c.mExpected) << c.mText.ToUtf8();

    DualString text("a?cb");
    direct.mFont->ReplaceMissingChars(text, '_');
    EXPECT_EQ(text.ToUtf8(), "a__b");
}

TEST(ImageFont, WidestLayerWinsAndFallbackScalesMultiply)
{
    MemoryFont f;
    bool taken = false;
    FontLayer second(f.Main());
    second.mLayerName = "SECOND";
    second.GetOrCreateCharData('a').mWidth = 12;
    f.mFont->mFontData->AddLayer(second, taken);
    f.mFont->mLayersPrepared = false;
    EXPECT_EQ(f.mFont->CharWidth('a'), 12);

    MemoryFont big;
    big.mFont->SetScale(2.0f);
    MemoryFont fallback;
    ImageFont::AddFallbackFont(big.mFont.get(), fallback.mFont.get(), 0.5f, false);
    EXPECT_EQ(big.mFont->CharWidth('b'), 24); // own layer at 2, fallback at 1 gives 12
    big.mFont->SetLayerEnabled("", false);
    EXPECT_EQ(big.mFont->CharWidth('b'), 0);
}

TEST(ImageFont, TagsSwitchLayers)
{
    MemoryFont f;
    bool taken = false;
    FontLayer bold(f.Main());
    bold.mLayerName = "BOLD";
    bold.mRequiredTags = {"BOLD"};
    f.mFont->mFontData->AddLayer(bold, taken);
    f.mFont->mLayersPrepared = false;
    f.mFont->Prepare();
    EXPECT_EQ(f.mFont->mActiveLayerList.size(), 1u);
    EXPECT_TRUE(f.mFont->AddTag("bold"));
    EXPECT_FALSE(f.mFont->AddTag("BOLD"));
    EXPECT_FALSE(f.mFont->HasTag("bold"));
    EXPECT_TRUE(f.mFont->HasTag("BOLD"));
    (void)f.mFont->StringWidth("a");
    EXPECT_EQ(f.mFont->mActiveLayerList.size(), 2u);
    f.Main().mExcludedTags = {"BOLD"};
    f.mFont->SetLayerEnabled("", true);
    (void)f.mFont->StringWidth("a");
    EXPECT_EQ(f.mFont->mActiveLayerList.size(), 2u);
}

TEST(ImageFont, OwnDataLeavesTheOriginalAlone)
{
    MemoryFont f;
    MemoryFont other;
    std::unique_ptr<ImageFont> own = f.mFont->DuplicateWithOwnData();
    ImageFont::RemoveCharsPresentIn(own.get(), other.mFont.get());
    EXPECT_EQ(own->CharWidth('a'), 0);
    EXPECT_EQ(f.mFont->CharWidth('a'), 10);
    EXPECT_FALSE(own->IsSameFont(*f.mFont));
    EXPECT_TRUE(f.mFont->Duplicate()->IsSameFont(*f.mFont));
}

TEST(ImageFont, BinDescriptorThatCannotBeReadStaysUninitialised)
{
    TestHost host;
    const std::string folder = FontTest::MakeTempFolder("nobin");
    FontTest::WriteTextFile(folder + "f.txt", "CreateLayer Main;");
    ImageFont font(&host, folder + "f.bin");
    EXPECT_FALSE(font.mFontData->mInitialized);
    ImageFont chosen(&host, folder + "f");
    EXPECT_TRUE(chosen.mFontData->mInitialized); // no .bin: the .txt is taken
}

TEST(ImageFont, CompiledCacheIsWrittenAndReused)
{
    TestHost host;
    const std::string cache = FontTest::MakeTempFolder("cache");
    SetCacheFolder(cache);
    const std::string folder = FontTest::MakeTempFolder("cachesrc");
    std::filesystem::copy_file(FontTest::FixtureFontPath(), folder + "dejavu10.txt");
    std::filesystem::copy_file(PathFolder(FontTest::FixtureFontPath(), true) + "dejavu10.png", folder + "dejavu10.png");
    ImageFont first(&host, folder + "dejavu10.txt", true);
    ASSERT_TRUE(first.mFontData->mInitialized);
    const std::string cached = cache + folder + "dejavu10.bin";
    ASSERT_TRUE(FileExists(cached)) << cached;
    ImageFont second(&host, folder + "dejavu10.txt", true);
    EXPECT_TRUE(second.mFontData->mInitialized);
    EXPECT_EQ(second.mFontData->mSourceFile, cached);
    EXPECT_EQ(second.StringWidth("Wrap"), first.StringWidth("Wrap"));
}

// ---- drawing ----

TEST(ImageFontDraw, LayerColoursClampAtBothEnds)
{
    const struct {
        Color mMult, mAdd, mCaller, mExpected;
    } cases[] = {
        {Color(255, 0, 0, 255), Color(0, 0, 0, 0), Color(200, 200, 200, 255), Color(200, 0, 0, 255)},
        {Color(255, 0, 0, 255), Color(100, 100, 100, 0), Color(200, 200, 200, 255), Color(255, 100, 100, 255)},
        // Negative sums are clamped to 0 before use.
        {Color(255, 255, 255, 255), Color(-300, 0, -10, 0), Color(200, 200, 200, 255), Color(0, 200, 190, 255)},
    };
    for (const auto& c : cases) {
        MemoryFont f;
        f.Main().mColorMult = c.mMult;
        f.Main().mColorAdd = c.mAdd;
        MemoryImage dest;
        dest.Create(16, 16);
        Graphics g(&dest);
        f.mFont->DrawString(g, 0, 6, "a", c.mCaller, g.mClip);
        EXPECT_EQ(f.mFont->mActiveLayerList.front().mDrawColor, c.mExpected);
    }
}

TEST(ImageFontDraw, StateIsRestoredAndUninitialisedFontsDrawNothing)
{
    MemoryFont f;
    MemoryImage dest;
    dest.Create(40, 16);
    Graphics g(&dest);
    g.SetColor(Color(1, 2, 3, 4));
    g.SetDrawMode(1);
    f.mFont->DrawString(g, 0, 6, "", Color::White, g.mClip);
    f.mFont->DrawString(g, 0, 6, "ab", Color::White, g.mClip);
    EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 4));
    EXPECT_EQ(g.GetDrawMode(), 1);
    EXPECT_FALSE(g.GetTintImages());
    TestHost host;
    ImageFont empty(&host, "/nonexistent/font.bin");
    empty.DrawString(g, 0, 6, "ab", Color::White, g.mClip);
    EXPECT_EQ(g.GetColor(), Color(1, 2, 3, 4));
}

TEST(ImageFontDraw, OutlineLiesUnderEveryFill)
{
    MemoryFont f;
    bool taken = false;
    FontLayer outline(f.Main());
    outline.mLayerName = "OUTLINE";
    outline.mColorMult = Color(255, 0, 0, 255);
    outline.mBaseOrder = 0;
    f.Main().mBaseOrder = 1;
    // The outline comes later in the list but has the lower order.
    f.mFont->mFontData->AddLayer(outline, taken);
    f.mFont->mFontData->mFontLayerList.back().mOffset = Point(2, 0);
    f.mFont->mLayersPrepared = false;
    MemoryImage dest;
    dest.Create(40, 10);
    Graphics g(&dest);
    f.mFont->DrawString(g, 0, 6, "aa", Color::White, g.mClip);
    const uint32_t* bits = dest.GetBits();
    auto green = [&](int x) { return (bits[x] >> 8) & 0xFF; };
    auto red = [&](int x) { return (bits[x] >> 16) & 0xFF; };
    EXPECT_GT(green(2), 0xF0u); // fill of the first a over its outline
    EXPECT_GT(red(4), 0xF0u);   // the outline shows beside it
    EXPECT_EQ(green(4), 0u);
    EXPECT_GT(green(10), 0xF0u); // the second a's fill
}

// A wrapped paragraph with colour codes, an outline layer under the fill,
// kerning and scale 1.5, drawn by a font that fontgen made; compared with a
// golden picture pixel for pixel. Set KOVA_UPDATE_GOLDEN=1 to rewrite it.
TEST(ImageFontDraw, WrappedParagraphMatchesGolden)
{
    TestHost host;
    ImageFont font(&host, FontTest::FixtureFontPath());
    ASSERT_TRUE(font.mFontData->mInitialized);
    font.SetLayerEnabled("SHADOW", false);
    font.SetScale(1.5f);
    MemoryImage dest;
    dest.Create(200, 90);
    std::fill(dest.GetBits(), dest.GetBits() + 200 * 90, 0xFF305070u);
    Graphics g(&dest);
    g.SetFont(&font);
    g.SetColor(Color(255, 255, 255, 255));
    const DualString text("AVATAR ^FF4040^Wave^oldclr^ to a 50^^% cafe-table, Ty.\nNext line!");
    int widest = 0;
    const int height = g.DrawStringWrapped(Rect(4, 2, 190, 0), text, -1, -1, &widest);
    EXPECT_EQ(g.GetColor(), Color(255, 255, 255, 255));
    EXPECT_EQ(g.MeasureWrappedHeight(190, text), height);
    EXPECT_EQ(font.mActiveLayerList.size(), 2u);

    // Measuring agrees with the ink: nothing is drawn right of the widest line or below the height.
    const uint32_t* bits = dest.GetBits();
    int inkRight = 0, inkBottom = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 200; ++x)
            if (bits[y * 200 + x] != 0xFF305070u) {
                inkRight = std::max(inkRight, x);
                inkBottom = std::max(inkBottom, y);
            }
    EXPECT_LE(inkRight, 4 + widest + 2); // the outline reaches past the advance
    EXPECT_LE(inkBottom, 2 + height + 2);
    EXPECT_GT(inkBottom, 2 + height - font.GetLineSpacing());

    KovaTest::ExpectMatchesGoldenPng(bits, 200, 90,
                                     std::string(KOVA_TEST_DIR) + "/kova/fonts/fixtures/paragraph_golden.png");
}

// One drawing of a text: the destination kind and state, colour and clip.
struct TextCase {
    const char* mName;
    bool mOpaqueDest;
    Color mColor;
    float mOpacity;
    Rect mClip;
    int mX, mOffsetX;
    float mScale;
};

template <class Dest> std::vector<uint32_t> DrawCase(ImageFont& font, const TextCase& c)
{
    Dest dest;
    dest.Create(120, 40);
    uint32_t* bits = dest.GetBits();
    for (int i = 0; i < 120 * 40; ++i) // noise, translucent where the destination is not opaque
        bits[i] = (c.mOpaqueDest ? 0xFF000000u : uint32_t(i * 97 % 256) << 24) | (uint32_t(i) * 2654435761u >> 8);
    dest.MarkBitsChanged();
    dest.ScanTransparency();
    Graphics g(&dest);
    g.SetFont(&font);
    g.SetColor(c.mColor);
    g.SetOpacity(c.mOpacity, false);
    g.SetClip(c.mClip);
    g.Translate(c.mOffsetX, 0);
    g.DrawString("AVATAR Wave, Ty. fries & shakes! AVATAR Wave, Ty.", c.mX, 20);
    return std::vector<uint32_t>(dest.GetBits(), dest.GetBits() + 120 * 40);
}

// The glyph painter gives exactly the pixels of Graphics' general path, in
// every blend it chooses: white over an opaque destination (copied and
// mixed pixels), white over a translucent one, tinted, translucent, under
// an opacity, clipped, translated and scaled; for a palettised font and a
// 32-bit one, each layer alone and all together, at every vector level.
TEST(ImageFontDraw, GlyphPainterMatchesTheGeneralPath)
{
    TestHost host;
    const TextCase cases[] = {
        {"white on opaque", true, Color::White, 1.0f, Rect(0, 0, 120, 40), 2, 0, 1.0f},
        {"white on translucent", false, Color::White, 1.0f, Rect(0, 0, 120, 40), 2, 0, 1.0f},
        {"tinted", true, Color(255, 64, 64, 255), 1.0f, Rect(0, 0, 120, 40), 2, 0, 1.0f},
        {"translucent tint", false, Color(40, 200, 90, 128), 1.0f, Rect(0, 0, 120, 40), 2, 0, 1.0f},
        {"under opacity", true, Color::White, 0.5f, Rect(0, 0, 120, 40), 2, 0, 1.0f},
        {"clipped and moved", true, Color::White, 1.0f, Rect(13, 15, 70, 9), -31, 7, 1.0f},
        {"scaled", true, Color(255, 255, 0, 255), 1.0f, Rect(0, 0, 120, 40), -5, 0, 1.5f},
        {"one column", true, Color::White, 1.0f, Rect(40, 0, 1, 40), 2, 0, 1.0f},
        {"cut at the top and bottom", false, Color(255, 64, 64, 255), 1.0f, Rect(0, 16, 120, 3), 2, 0, 1.0f},
    };
    const SimdLevel before = ActiveSimdLevel();
    for (const std::string& path : {FontTest::FixtureFontPath(), FontTest::BuildFontFolder() + "/sans14.txt"}) {
        ImageFont font(&host, path);
        ASSERT_TRUE(font.mFontData->mInitialized) << path;
        for (const char* only : {"", "MAIN", "OUTLINE", "SHADOW"}) {
            for (const char* layer : {"MAIN", "OUTLINE", "SHADOW"})
                font.SetLayerEnabled(layer, *only == 0 || std::string(only) == layer);
            for (int level = 0; level <= int(DetectedSimdLevel()); ++level) {
                ForceSimdLevel(SimdLevel(level));
                for (const TextCase& c : cases) {
                    font.SetScale(c.mScale);
                    EXPECT_EQ(DrawCase<MemoryImage>(font, c), DrawCase<GeneralPathImage>(font, c))
                        << c.mName << ", " << path << ", layers " << only << " at " << SimdLevelName(SimdLevel(level));
                }
            }
        }
    }
    ForceSimdLevel(before);
}

// Text running past the right edge stops being laid out there: what shows
// is what a wide enough image shows of it.
TEST(ImageFontDraw, TextPastTheRightEdgeIsCutNotLost)
{
    TestHost host;
    ImageFont font(&host, FontTest::FixtureFontPath());
    ASSERT_TRUE(font.mFontData->mInitialized);
    const DualString text("Ty. AVATAR Wave, fries & shakes! Ty. AVATAR Wave, fries & shakes! Ty. AVATAR");
    auto draw = [&](int width) {
        MemoryImage dest;
        dest.Create(width, 20);
        std::fill(dest.GetBits(), dest.GetBits() + width * 20, 0xFF204060u);
        Graphics g(&dest);
        g.SetFont(&font);
        g.DrawString(text, -37, 14);
        std::vector<uint32_t> left;
        for (int y = 0; y < 20; ++y)
            left.insert(left.end(), dest.GetBits() + y * width, dest.GetBits() + y * width + 90);
        return left;
    };
    EXPECT_EQ(draw(90), draw(600));
}

// A text is cut after 4096 glyph images, counted whether or not they lie in
// the clip: glyphs left of the clip are skipped without being queued, yet a
// text whose first 4096 pictures lie there shows nothing of the rest. Three
// ways past the clip: from the font's table (narrow text), glyph by glyph (a
// character of a sorted table) and scaled (culled after layout).
TEST(ImageFontDraw, GlyphCapCountsGlyphsOutsideTheClip)
{
    struct Case {
        const char* mName;
        bool mWide;
        float mScale;
    };
    for (const Case& c : {Case{"table", false, 1.0f}, Case{"sorted", true, 1.0f}, Case{"scaled", false, 1.5f}}) {
        SCOPED_TRACE(c.mName);
        MemoryFont f;
        const uint16_t code = c.mWide ? 0x416 : 'a';
        if (c.mWide) {
            CharData& g = f.Main().GetOrCreateCharData(code);
            g.mWidth = 10;
            g.mImageRect = Rect(0, 0, 4, 8);
        }
        f.mFont->SetScale(c.mScale);
        const int step = f.mFont->CharWidthKern(code, code);
        ASSERT_GT(step, 0);
        MemoryImage dest;
        dest.Create(40, 16);
        Graphics g(&dest);
        auto drawn = [&](int count) {
            std::fill(dest.GetBits(), dest.GetBits() + 40 * 16, 0u);
            // The first `count` glyphs end left of the clip, the next four lie in it
            // (the pen stays at or right of 0, where a scaled step is whole).
            g.mOffsetX = float(-step * count);
            f.mFont->DrawString(g, 0, 8, DualString(count + 4, code), Color::White, g.mClip);
            return std::count(dest.GetBits(), dest.GetBits() + 40 * 16, 0u) != 40 * 16;
        };
        EXPECT_TRUE(drawn(4092));  // 4096 images: all of them drawn
        EXPECT_FALSE(drawn(4096)); // the four in the clip are images 4097 to 4100
    }
}

// A text drawn again unchanged is drawn from its kept glyphs; after any
// change that moves, recolours or removes glyphs it must be laid out again.
// Each case draws the text twice, makes its change and draws it twice
// again; the reference draws it once more one pixel lower, where nothing was kept.
TEST(ImageFontDraw, TextDrawnAgainShowsEveryChange)
{
    struct Change {
        const char* mName;
        void (*mMake)(ImageFont& font, Graphics& g);
    };
    const Change changes[] = {
        {"nothing", [](ImageFont&, Graphics&) {}},
        {"caller's colour", [](ImageFont&, Graphics& g) { g.SetColor(Color(255, 64, 64, 255)); }},
        {"layer colour", [](ImageFont& font, Graphics&) { font.SetLayerColor("OUTLINE", Color(0, 0, 255, 255)); }},
        {"spacing", [](ImageFont& font, Graphics&) { font.SetSpacing(3); }},
        {"scale", [](ImageFont& font, Graphics&) { font.SetScale(1.5f); }},
        {"layer switched off", [](ImageFont& font, Graphics&) { font.SetLayerEnabled("SHADOW", false); }},
        {"clip", [](ImageFont&, Graphics& g) { g.SetClip(Rect(20, 0, 50, 40)); }},
        // Through a copy that shares the glyphs: the data changes, not the font's layers.
        {"layers offset through a copy",
         [](ImageFont& font, Graphics&) {
             ImageFont copy(font);
             copy.OffsetLayers(2, 0);
         }},
        {"glyphs removed through a copy",
         [](ImageFont& font, Graphics&) {
             ImageFont copy(font);
             MemoryFont other; // has a, b, A and V
             ImageFont::RemoveCharsPresentIn(&copy, other.mFont.get());
         }},
    };
    TestHost host;
    const DualString text("AVATAR Wave, Ty. fries & shakes!");
    for (const Change& change : changes) {
        ImageFont font(&host, FontTest::FixtureFontPath());
        ASSERT_TRUE(font.mFontData->mInitialized);
        MemoryImage dest;
        dest.Create(120, 40);
        auto draw = [&](Graphics& g, int y) {
            std::fill(dest.GetBits(), dest.GetBits() + 120 * 40, 0xFF204060u);
            dest.MarkBitsChanged();
            g.DrawString(text, 4, y);
            return std::vector<uint32_t>(dest.GetBits() + 120 * (y - 14), dest.GetBits() + 120 * (y + 10));
        };
        Graphics g(&dest);
        g.SetFont(&font);
        draw(g, 16);
        const std::vector<uint32_t> before = draw(g, 16); // from the glyphs kept
        change.mMake(font, g);
        const std::vector<uint32_t> again = draw(g, 16);
        EXPECT_TRUE(draw(g, 16) == again) << change.mName;
        EXPECT_TRUE(again == draw(g, 17)) << change.mName;
        EXPECT_EQ(again == before, std::string(change.mName) == "nothing") << change.mName;
    }
}

// A font lays the common characters out from a table it makes once; the
// table must follow every later change to the layers' spacing, offsets,
// kerning and glyphs. Each case draws a text that starts left of the image
// and runs past its right edge, makes its change and draws it again; the
// reference is a new font given the same change before it first draws.
TEST(ImageFontDraw, LayoutTableFollowsEveryChange)
{
    struct Change {
        const char* mName;
        void (*mMake)(ImageFont& font);
    };
    const Change changes[] = {
        {"spacing", [](ImageFont& font) { font.SetSpacing(2); }},
        {"kerning in every layer",
         [](ImageFont& font) {
             for (FontLayer& layer : font.mFontData->mFontLayerList)
                 layer.SetKerningPair('T', 'y', 4);
         }},
        {"kerning in one layer",
         [](ImageFont& font) { font.mFontData->FindLayer("MAIN")->SetKerningPair('A', 'V', 5); }},
        {"glyph widened",
         [](ImageFont& font) {
             for (FontLayer& layer : font.mFontData->mFontLayerList)
                 layer.GetOrCreateCharData('a').mWidth += 3;
         }},
        {"layers offset through a copy",
         [](ImageFont& font) {
             ImageFont copy(font);
             copy.OffsetLayers(1, 2);
         }},
        {"glyphs removed through a copy",
         [](ImageFont& font) {
             ImageFont copy(font);
             MemoryFont other; // has a, b, A and V
             ImageFont::RemoveCharsPresentIn(&copy, other.mFont.get());
         }},
    };
    TestHost host;
    const DualString text("Ty. AVATAR Wave, fries & shakes! Ty. AVATAR Wave, fries & shakes!");
    auto draw = [&](ImageFont& font) {
        MemoryImage dest;
        dest.Create(150, 24);
        std::fill(dest.GetBits(), dest.GetBits() + 150 * 24, 0xFF204060u);
        Graphics g(&dest);
        g.SetFont(&font);
        g.DrawString(text, -48, 14);
        return std::vector<uint32_t>(dest.GetBits(), dest.GetBits() + 150 * 24);
    };
    for (const Change& change : changes) {
        ImageFont font(&host, FontTest::FixtureFontPath());
        ImageFont fresh(&host, FontTest::FixtureFontPath());
        ASSERT_TRUE(font.mFontData->mInitialized && fresh.mFontData->mInitialized);
        const std::vector<uint32_t> before = draw(font);
        change.mMake(font);
        change.mMake(fresh);
        const std::vector<uint32_t> after = draw(font);
        EXPECT_TRUE(after == draw(fresh)) << change.mName;
        EXPECT_FALSE(after == before) << change.mName;
    }
}

TEST(ImageFontDraw, BuildTimeToolFontLoads)
{
    TestHost host;
    ImageFont font(&host, FontTest::BuildFontFolder() + "/sans14.txt");
    ASSERT_TRUE(font.mFontData->mInitialized) << (host.mErrors.empty() ? "" : host.mErrors[0]);
    EXPECT_EQ(font.mActiveLayerList.size(), 3u);
    EXPECT_LT(font.StringWidth("LT"), font.StringWidth("L") + font.StringWidth("T")); // kerned
    EXPECT_TRUE(font.HasAllChars("Hello, world!"));
    EXPECT_FALSE(font.HasAllChars(DualString(1, 0x263A)));
}

} // namespace
} // namespace Kova
