// Image font throughput: glyphs per second for long DrawString calls into an
// 800 x 600 software image, and paragraphs per second for word-wrapped
// measuring. Two fonts made by fontgen: the one-layer font the font tests
// commit, and (when the tests are built) the 14-pixel font with outline,
// fill and shadow layers.
//
// The peer: pixman compositing the very glyph blits our font makes (recorded
// once from the same page of text: layer image, source rect, position,
// colour) into the same destination, OVER through a solid component-alpha
// mask. It does no layout, kerning or clipping of its own, so it is the cost
// of the pixels alone. A glyph is one glyph image drawn (one per layer).
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/fonts/FontData.h"
#include "KovaAppFramework/graphics/fonts/ImageFont.h"
#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "BenchImages.h"

using namespace Kova;

namespace {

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

ImageFont* LoadFont(const char* path)
{
    static BenchHost host;
    static std::map<std::string, std::unique_ptr<ImageFont>> fonts;
    std::unique_ptr<ImageFont>& font = fonts[path];
    if (!font)
        font = std::make_unique<ImageFont>(&host, path);
    return font->mFontData->mInitialized ? font.get() : nullptr;
}

const char* kFonts[] = {KOVA_BENCH_FONT,
#ifdef KOVA_BENCH_LAYERED_FONT
                        KOVA_BENCH_LAYERED_FONT
#endif
};

// One page: two long lines every 40 pixels, the first mostly off the left
// edge, so clipping is part of the work.
void DrawPage(Graphics& g, const DualString& text)
{
    for (int y = 20; y < 600; y += 40) {
        g.DrawString(text, -2000 + (y % 7), y);
        g.DrawString(text, 0, y + 20);
    }
}

DualString LongLine()
{
    std::string line;
    while (line.size() < 1000)
        line += "Pelmorra kitchen: sandwiches, fries & shakes! ";
    return DualString(line);
}

// The blits Graphics hands the destination while a page is drawn.
struct GlyphBlit {
    MemoryImage* mImage;
    int mX, mY;
    Rect mSrc;
    Color mColor;
    int mDrawMode;
};

class BlitRecorder : public Image {
public:
    BlitRecorder()
    {
        mWidth = 800;
        mHeight = 600;
    }
    void Blit(Image* src, int x, int y, const Rect& srcRect, const Color& color, int drawMode) override
    {
        mBlits.push_back({dynamic_cast<MemoryImage*>(src), x, y, srcRect, color, drawMode});
    }
    // Scaled or sub-pixel glyphs would take other calls; the benchmark draws neither.
    void BlitFloat(Image*, float, float, const Rect&, const Rect&, const Color&, int) override { mOther = true; }
    void BlitMatrix(Image*, float, float, const Matrix3&, const Rect&, const Color&, int, const Rect&, bool) override
    {
        mOther = true;
    }
    std::vector<GlyphBlit> mBlits;
    bool mOther = false;
};

std::vector<GlyphBlit> RecordPage(ImageFont& font, const DualString& text, bool& ok)
{
    BlitRecorder recorder;
    Graphics g(&recorder);
    g.SetFont(&font);
    g.SetColor(Color::White);
    DrawPage(g, text);
    ok = !recorder.mOther && !recorder.mBlits.empty();
    for (const GlyphBlit& b : recorder.mBlits)
        ok = ok && b.mImage != nullptr && b.mDrawMode == DrawMode_Normal;
    return recorder.mBlits;
}

void SetGlyphs(benchmark::State& state, size_t perPage)
{
    state.counters["glyphs/s"] = benchmark::Counter(double(state.iterations()) * double(perPage),
                                                    benchmark::Counter::kIsRate);
}

void DrawLongString(benchmark::State& state, const char* path)
{
    ImageFont* font = LoadFont(path);
    if (!font) {
        state.SkipWithError("the font did not load");
        return;
    }
    const DualString text = LongLine();
    bool ok = false;
    const size_t glyphs = RecordPage(*font, text, ok).size();
    auto dest = KovaBench::MakeDest(800, 600);
    Graphics g(dest.get());
    g.SetFont(font);
    g.SetColor(Color::White);
    for (auto _ : state)
        DrawPage(g, text);
    benchmark::DoNotOptimize(dest->GetBits()[0]);
    SetGlyphs(state, glyphs);
}

// One solid component-alpha mask per glyph colour (none for white), made
// before the timing, and a premultiplied copy of each layer image.
struct PixmanGlyphs {
    std::map<MemoryImage*, std::vector<uint32_t>> mStores;
    std::map<MemoryImage*, pixman_image_t*> mImages;
    std::map<std::tuple<int, int, int, int>, pixman_image_t*> mMasks;

    pixman_image_t* Image(MemoryImage* image)
    {
        pixman_image_t*& p = mImages[image];
        if (!p)
            p = KovaBench::PremultipliedCopy(*image, mStores[image]);
        return p;
    }
    pixman_image_t* Mask(const Color& c)
    {
        if (c.mRed == 255 && c.mGreen == 255 && c.mBlue == 255 && c.mAlpha == 255)
            return nullptr;
        pixman_image_t*& p = mMasks[{c.mRed, c.mGreen, c.mBlue, c.mAlpha}];
        if (!p) {
            const pixman_color_t color = {uint16_t(c.mRed * 257), uint16_t(c.mGreen * 257), uint16_t(c.mBlue * 257),
                                          uint16_t(c.mAlpha * 257)};
            p = pixman_image_create_solid_fill(&color);
            pixman_image_set_component_alpha(p, 1);
        }
        return p;
    }
    ~PixmanGlyphs()
    {
        for (auto& [key, p] : mImages)
            pixman_image_unref(p);
        for (auto& [key, p] : mMasks)
            pixman_image_unref(p);
    }
};

void PixmanDrawLongString(benchmark::State& state, const char* path)
{
    ImageFont* font = LoadFont(path);
    bool ok = false;
    const std::vector<GlyphBlit> blits = font ? RecordPage(*font, LongLine(), ok) : std::vector<GlyphBlit>();
    if (!ok) {
        state.SkipWithError("the page could not be recorded as plain blits");
        return;
    }
    auto dest = KovaBench::MakeDest(800, 600);
    std::vector<uint32_t> destStore;
    pixman_image_t* pdest = KovaBench::PremultipliedCopy(*dest, destStore);
    PixmanGlyphs glyphs;
    struct Call {
        pixman_image_t* mSrc;
        pixman_image_t* mMask;
        GlyphBlit mBlit;
    };
    std::vector<Call> calls;
    for (const GlyphBlit& b : blits)
        calls.push_back({glyphs.Image(b.mImage), glyphs.Mask(b.mColor), b});
    for (auto _ : state)
        for (const Call& c : calls)
            pixman_image_composite32(PIXMAN_OP_OVER, c.mSrc, c.mMask, pdest, c.mBlit.mSrc.mX, c.mBlit.mSrc.mY, 0, 0,
                                     c.mBlit.mX, c.mBlit.mY, c.mBlit.mSrc.mWidth, c.mBlit.mSrc.mHeight);
    benchmark::DoNotOptimize(destStore[0]);
    SetGlyphs(state, blits.size());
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

// Registered per font, named after the font file.
const int kRegistered = [] {
    for (const char* path : kFonts) {
        std::string name = path;
        name = name.substr(name.find_last_of('/') + 1);
        benchmark::RegisterBenchmark(("DrawLongString/" + name).c_str(), DrawLongString, path)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("PixmanDrawLongString/" + name).c_str(), PixmanDrawLongString, path)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("MeasureWrappedParagraph/" + name).c_str(), MeasureWrappedParagraph, path)
            ->Arg(200)
            ->Arg(600);
    }
    return 0;
}();

} // namespace
