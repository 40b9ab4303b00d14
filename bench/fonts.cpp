// Image font throughput against a FreeType-based text renderer, and
// paragraphs per second for word-wrapped measuring. Two fonts made by
// fontgen from DejaVu Sans, each with a shadow, an outline and a fill layer:
// the 10-pixel font the font tests commit, and (when the tests are built)
// the 14-pixel one the test build makes.
//
// Two pages, each drawn whole per iteration into an opaque 800 x 600 image
// in white: the benchmark page (two 1,000-character lines every 40 pixels,
// the first mostly off the left edge, so most characters lie outside the
// image) and the visible page (lines cut to fit the width, one under the
// other, so every glyph is drawn). Each page is timed twice: drawn at the
// same place every iteration, as a frame draws its texts again (our font
// draws a run it drew before from the glyphs it kept; the peer composites
// the glyph runs it laid out once), and moving, a pixel further each
// iteration over 1,024 places (both lay out every line every time).
//
// The peer: the same lines laid out and drawn from DejaVu Sans at the same
// pixel size by FreeType, as a text renderer built on pixman works: glyph
// masks rendered once (with their bearings, advances and kerning) and put
// into a pixman glyph cache as a8 images, one font key per layer; then per
// line a kerned pen step for each character, and per layer one
// pixman_composite_glyphs_no_mask call with a solid source into the
// x8r8g8b8 destination, layer by layer as our font orders them: the shadow
// (the fill mask at the layer's offset, half-transparent black), the outline
// (the fill mask grown by the same radius, black) and the fill (white). Why
// the work is the same: when laying out, both sides place every character
// from the first until the pen passes the right edge and drop glyphs wholly
// outside the image; both blend each remaining glyph's coverage once per
// layer, batched per line and layer; neither renders outlines while timed.
// A glyph is one glyph mask drawn (one per layer).
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/fonts/FontData.h"
#include "KovaAppFramework/graphics/fonts/ImageFont.h"
#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <pixman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchImages.h"

using namespace Kova;

namespace {

constexpr int kDestW = 800, kDestH = 600;

// Loads the layer pictures into the shared-image map as the application does.
class BenchHost : public FontHost {
public:
    BenchHost() { RegisterImageReaders(); }
    SharedImageHandle GetSharedImage(const std::string& path, bool& created) override
    {
        return LoadSharedImage(path, created);
    }
    void ShowFontError(const DualString&) override {}
};

const char kParagraph[] = "The customers walk up to the counter and show their orders; pick up the food "
                          "with a click and drop it with a second one to build the dishes. ^FF4040^Hurry^oldclr^, "
                          "their patience runs out! Tips fill the meter that calls the helper robot.";

// A font made by fontgen and how FreeType makes the same glyphs.
struct BenchFont {
    const char* mPath;
    const char* mName;
    int mPixelSize;
    int mOutline;           // radius of the outline layer
    int mShadowX, mShadowY; // offset of the shadow layer
};

const BenchFont kFonts[] = {
    {KOVA_BENCH_FONT, "dejavu10", 10, 1, 1, 1},
#ifdef KOVA_BENCH_LAYERED_FONT
    {KOVA_BENCH_LAYERED_FONT, "sans14", 14, 1, 2, 2},
#endif
};

ImageFont* LoadFont(const char* path)
{
    static BenchHost host;
    static std::map<std::string, std::unique_ptr<ImageFont>> fonts;
    std::unique_ptr<ImageFont>& font = fonts[path];
    if (!font)
        font = std::make_unique<ImageFont>(&host, path);
    return font->mFontData->mInitialized ? font.get() : nullptr;
}

std::string LongLine()
{
    std::string line;
    while (line.size() < 1000)
        line += "Pelmorra kitchen: sandwiches, fries & shakes! ";
    return line;
}

// One line of a page: the text and its pen position (y on the baseline).
struct PageLine {
    std::string mText;
    int mX, mY;
};
using Page = std::vector<PageLine>;

enum class PageKind { Benchmark, Visible };

Page MakePage(PageKind kind, ImageFont& font)
{
    const std::string line = LongLine();
    Page page;
    if (kind == PageKind::Benchmark) {
        for (int y = 20; y < kDestH; y += 40) {
            page.push_back({line, -2000 + (y % 7), y});
            page.push_back({line, 0, y + 20});
        }
        return page;
    }
    const int lineHeight = font.GetLineSpacing();
    for (int y = font.GetAscent() + 1, start = 0; y + font.GetDescent() < kDestH; y += lineHeight) {
        size_t length = 1;
        while (start + length < line.size() &&
               font.StringWidth(DualString(line.substr(size_t(start), length + 1))) <= kDestW - 4)
            ++length;
        page.push_back({line.substr(size_t(start), length), 2, y});
        start = (start + 7) % 46; // each line starts elsewhere in the repeated phrase
    }
    return page;
}

const char* PageName(PageKind kind)
{
    return kind == PageKind::Benchmark ? "page" : "visible";
}

// Counts the glyph blits Graphics hands the destination while a page is drawn.
class BlitCounter : public Image {
public:
    BlitCounter()
    {
        mWidth = kDestW;
        mHeight = kDestH;
    }
    void Blit(Image*, int, int, const Rect&, const Color&, int) override { ++mBlits; }
    void BlitFloat(Image*, float, float, const Rect&, const Rect&, const Color&, int) override { ++mBlits; }
    void BlitMatrix(Image*, float, float, const Matrix3&, const Rect&, const Color&, int, const Rect&, bool) override
    {
        ++mBlits;
    }
    int mBlits = 0;
};

void SetGlyphs(benchmark::State& state, int perPage)
{
    state.counters["glyphs/s"] = benchmark::Counter(double(state.iterations()) * double(perPage),
                                                    benchmark::Counter::kIsRate);
}

// Where the page is drawn in an iteration: in place, or moving, at one of
// 1,024 places, 1-64 pixels left and 0-15 down of the page's own, a pixel
// further each time. The places go on from one call of a benchmark to the
// next (the library calls each several times, and each repetition anew), and
// all moving benchmarks share them: a moving run thus comes back only after
// 1,024 pages (tens of thousands of runs) have passed through our font's 256
// kept runs, and never at the in-place page's place, so no moving run is
// drawn from kept glyphs: both sides lay out every line every time.
struct PageShift {
    int mDX = 0, mDY = 0;
};
constexpr int kMovingPlaces = 1024;
int gMovingPlace = 0; // the place the next moving page is drawn at

PageShift NextShift(bool moving)
{
    if (!moving)
        return {};
    const int place = gMovingPlace;
    gMovingPlace = (gMovingPlace + 1) % kMovingPlaces;
    return {-1 - place / 16, place % 16};
}

struct OurPage {
    std::vector<DualString> mTexts;
    const Page* mPage;
    void Draw(Graphics& g, PageShift shift = {}) const
    {
        for (size_t i = 0; i < mTexts.size(); ++i)
            g.DrawString(mTexts[i], (*mPage)[i].mX + shift.mDX, (*mPage)[i].mY + shift.mDY);
    }
};

void OurText(benchmark::State& state, const BenchFont* bench, PageKind kind, bool moving)
{
    ImageFont* font = LoadFont(bench->mPath);
    if (!font) {
        state.SkipWithError("the font did not load");
        return;
    }
    const Page page = MakePage(kind, *font);
    OurPage ours{{}, &page};
    for (const PageLine& line : page)
        ours.mTexts.emplace_back(line.mText);
    BlitCounter counter;
    Graphics counting(&counter);
    counting.SetFont(font);
    ours.Draw(counting);
    auto dest = KovaBench::MakeDest(kDestW, kDestH);
    Graphics g(dest.get());
    g.SetFont(font);
    g.SetColor(Color::White);
    for (auto _ : state)
        ours.Draw(g, NextShift(moving));
    benchmark::DoNotOptimize(dest->GetBits()[0]);
    SetGlyphs(state, counter.mBlits);
}

// --- The FreeType peer ---

// One glyph mask of a layer, as put into the glyph cache.
struct PeerGlyph {
    const void* mCached = nullptr; // null for a glyph without ink
    int mLeft = 0, mTop = 0, mWidth = 0, mHeight = 0;
};

struct PeerLayer {
    std::array<PeerGlyph, 128> mGlyphs;
    int mDX = 0, mDY = 0;
    pixman_image_t* mSolid = nullptr;
};

// A placed character of a line: the pen position of its glyphs.
struct Placed {
    uint8_t mCode;
    int mX;
};

class PeerFont {
public:
    // Renders the printable ASCII glyphs of DejaVu Sans at the bench font's size.
    bool Load(const BenchFont& bench)
    {
        if (FT_Init_FreeType(&mLibrary) != 0 ||
            FT_New_Face(mLibrary, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &mFace) != 0 ||
            FT_Set_Pixel_Sizes(mFace, 0, FT_UInt(bench.mPixelSize)) != 0)
            return false;
        std::array<std::vector<uint8_t>, 128> coverage;
        PeerLayer fill;
        for (int code = 32; code < 127; ++code) {
            if (FT_Load_Char(mFace, FT_ULong(code), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
                return false;
            const FT_GlyphSlot slot = mFace->glyph;
            PeerGlyph& g = fill.mGlyphs[size_t(code)];
            g.mLeft = slot->bitmap_left;
            g.mTop = slot->bitmap_top;
            g.mWidth = int(slot->bitmap.width);
            g.mHeight = int(slot->bitmap.rows);
            mAdvance[size_t(code)] = int((slot->advance.x + 32) >> 6);
            coverage[size_t(code)].resize(size_t(g.mWidth * g.mHeight));
            for (int y = 0; y < g.mHeight; ++y)
                std::copy_n(slot->bitmap.buffer + y * slot->bitmap.pitch, g.mWidth,
                            coverage[size_t(code)].begin() + y * g.mWidth);
        }
        LoadKerning();
        pixman_glyph_cache_freeze(mCache); // glyphs go into a frozen cache
        AddLayer(fill, coverage, 0, bench.mShadowX, bench.mShadowY, {0, 0, 0, 0x8080});
        AddLayer(fill, coverage, bench.mOutline, 0, 0, {0, 0, 0, 0xFFFF});
        AddLayer(fill, coverage, 0, 0, 0, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
        pixman_glyph_cache_thaw(mCache);
        return true;
    }

    ~PeerFont()
    {
        for (PeerLayer& layer : mLayers)
            pixman_image_unref(layer.mSolid);
        if (mCache)
            pixman_glyph_cache_destroy(mCache);
        if (mFace)
            FT_Done_Face(mFace);
        if (mLibrary)
            FT_Done_FreeType(mLibrary);
    }

    // A line laid out: per layer, its glyphs in the cache and their places.
    using Run = std::vector<std::vector<pixman_glyph_t>>;

    // Lays the line out shifted by shift into run: characters until the pen
    // passes the right edge, then per layer the glyphs that reach the image.
    void LayOut(const PageLine& line, PageShift shift, Run& run)
    {
        mPlaced.clear();
        int pen = line.mX + shift.mDX, previous = 0;
        for (const char ch : line.mText) {
            if (pen + mLeastKerning + mLeastLeft >= kDestW)
                break;
            const int code = uint8_t(ch) < 128 ? ch : '?';
            if (previous != 0)
                pen += mKerning[size_t(previous)][size_t(code)];
            mPlaced.push_back({uint8_t(code), pen});
            pen += mAdvance[size_t(code)];
            previous = code;
        }
        run.resize(mLayers.size());
        for (size_t l = 0; l < mLayers.size(); ++l) {
            const PeerLayer& layer = mLayers[l];
            run[l].clear();
            for (const Placed& p : mPlaced) {
                const PeerGlyph& g = layer.mGlyphs[p.mCode];
                const int x = p.mX + layer.mDX, y = line.mY + shift.mDY + layer.mDY;
                if (!g.mCached || x + g.mLeft + g.mWidth <= 0 || x + g.mLeft >= kDestW || y - g.mTop + g.mHeight <= 0 ||
                    y - g.mTop >= kDestH)
                    continue;
                run[l].push_back({x, y, g.mCached});
            }
        }
    }

    // Composites a laid-out line layer by layer; returns the glyph masks drawn.
    int Draw(pixman_image_t* dest, const Run& run)
    {
        int drawn = 0;
        for (size_t l = 0; l < mLayers.size(); ++l) {
            pixman_composite_glyphs_no_mask(PIXMAN_OP_OVER, mLayers[l].mSolid, dest, 0, 0, 0, 0, mCache,
                                            int(run[l].size()), run[l].data());
            drawn += int(run[l].size());
        }
        return drawn;
    }

private:
    void LoadKerning()
    {
        for (int a = 32; a < 127; ++a)
            for (int b = 32; b < 127; ++b) {
                FT_Vector delta{};
                if (FT_Get_Kerning(mFace, FT_Get_Char_Index(mFace, FT_ULong(a)), FT_Get_Char_Index(mFace, FT_ULong(b)),
                                   FT_KERNING_DEFAULT, &delta) == 0)
                    mKerning[size_t(a)][size_t(b)] = int(std::lround(double(delta.x) / 64.0));
            }
        for (int a = 32; a < 127; ++a)
            for (int b = 32; b < 127; ++b)
                mLeastKerning = std::min(mLeastKerning, mKerning[size_t(a)][size_t(b)]);
    }

    // A layer of the fill glyphs, grown by radius r (the largest coverage
    // within the disc, as fontgen grows its outlines), drawn at (dx, dy).
    void AddLayer(const PeerLayer& fill, const std::array<std::vector<uint8_t>, 128>& coverage, int r, int dx, int dy,
                  const pixman_color_t& color)
    {
        PeerLayer& layer = mLayers.emplace_back();
        layer.mDX = dx;
        layer.mDY = dy;
        layer.mSolid = pixman_image_create_solid_fill(&color);
        for (int code = 32; code < 127; ++code) {
            const PeerGlyph& from = fill.mGlyphs[size_t(code)];
            PeerGlyph& g = layer.mGlyphs[size_t(code)];
            if (from.mWidth == 0 || from.mHeight == 0)
                continue;
            g.mLeft = from.mLeft - r;
            g.mTop = from.mTop + r;
            g.mWidth = from.mWidth + 2 * r;
            g.mHeight = from.mHeight + 2 * r;
            mLeastLeft = std::min(mLeastLeft, g.mLeft + dx);
            const int stride = (g.mWidth + 3) & ~3;
            std::vector<uint8_t> store(size_t(stride * g.mHeight), 0);
            for (int y = 0; y < g.mHeight; ++y)
                for (int x = 0; x < g.mWidth; ++x)
                    store[size_t(y * stride + x)] = Grown(coverage[size_t(code)], from, x - r, y - r, r);
            pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, g.mWidth, g.mHeight,
                                                            reinterpret_cast<uint32_t*>(store.data()), stride);
            // The cache keeps a copy of the mask; the key pair is (layer, character).
            g.mCached = pixman_glyph_cache_insert(mCache, &layer, reinterpret_cast<void*>(uintptr_t(code)), -g.mLeft,
                                                  g.mTop, mask);
            pixman_image_unref(mask);
        }
    }

    static uint8_t Grown(const std::vector<uint8_t>& coverage, const PeerGlyph& g, int x, int y, int r)
    {
        uint8_t best = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const int cx = x + dx, cy = y + dy;
                if (dx * dx + dy * dy <= r * r + r && cx >= 0 && cy >= 0 && cx < g.mWidth && cy < g.mHeight)
                    best = std::max(best, coverage[size_t(cy * g.mWidth + cx)]);
            }
        return best;
    }

    FT_Library mLibrary = nullptr;
    FT_Face mFace = nullptr;
    std::array<int, 128> mAdvance{};
    std::array<std::array<int, 128>, 128> mKerning{};
    int mLeastKerning = 0;         // the pen steps back at most this far
    int mLeastLeft = 0;            // and a glyph reaches at most this far left of it
    std::deque<PeerLayer> mLayers; // in drawing order; a layer's address is its cache key
    std::vector<Placed> mPlaced;   // the line being laid out, kept to reuse its storage
    pixman_glyph_cache_t* mCache = pixman_glyph_cache_create();
};

void FreeTypeText(benchmark::State& state, const BenchFont* bench, PageKind kind, bool moving)
{
    ImageFont* font = LoadFont(bench->mPath);
    auto peer = std::make_unique<PeerFont>();
    if (!font || !peer->Load(*bench)) {
        state.SkipWithError("a font did not load");
        return;
    }
    const Page page = MakePage(kind, *font);
    auto dest = KovaBench::MakeDest(kDestW, kDestH);
    std::vector<uint32_t> destStore;
    pixman_image_t* pdest = KovaBench::PremultipliedCopy(*dest, destStore, PIXMAN_x8r8g8b8);
    // In place, every line laid out once; moving, every line laid out as it is drawn.
    std::vector<PeerFont::Run> runs(page.size());
    for (size_t i = 0; i < page.size(); ++i)
        peer->LayOut(page[i], {}, runs[i]);
    int glyphs = 0;
    for (auto _ : state) {
        glyphs = 0;
        const PageShift shift = NextShift(moving);
        for (size_t i = 0; i < page.size(); ++i) {
            if (moving)
                peer->LayOut(page[i], shift, runs[i]);
            glyphs += peer->Draw(pdest, runs[i]);
        }
    }
    benchmark::DoNotOptimize(destStore[0]);
    SetGlyphs(state, glyphs);
    pixman_image_unref(pdest);
}

void MeasureWrappedParagraph(benchmark::State& state, const char* path)
{
    ImageFont* font = LoadFont(path);
    if (!font) {
        state.SkipWithError("the font did not load");
        return;
    }
    Graphics g;
    g.SetFont(font);
    const DualString text(kParagraph);
    for (auto _ : state)
        benchmark::DoNotOptimize(g.MeasureWrappedHeight(int(state.range(0)), text));
    state.counters["paragraphs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Registered per font and page, in place and moving:
// Text/<font>/<page>[-moving]/ours beside .../freetype.
const int kRegistered = [] {
    for (const BenchFont& font : kFonts) {
        for (PageKind kind : {PageKind::Benchmark, PageKind::Visible})
            for (bool moving : {false, true}) {
                const std::string name = std::string("Text/") + font.mName + "/" + PageName(kind) +
                                         (moving ? "-moving" : "");
                benchmark::RegisterBenchmark((name + "/ours").c_str(), OurText, &font, kind, moving)
                    ->Unit(benchmark::kMicrosecond);
                benchmark::RegisterBenchmark((name + "/freetype").c_str(), FreeTypeText, &font, kind, moving)
                    ->Unit(benchmark::kMicrosecond);
            }
        benchmark::RegisterBenchmark((std::string("MeasureWrappedParagraph/") + font.mName).c_str(),
                                     MeasureWrappedParagraph, font.mPath)
            ->Arg(200)
            ->Arg(600);
    }
    return 0;
}();

} // namespace
