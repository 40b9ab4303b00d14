// Image font throughput: glyphs per second for a long DrawString into an
// 800 x 600 software image (outline, fill and shadow layers), and paragraphs
// per second for word-wrapped measuring.
#include "KovaAppFramework/graphics/FontData.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/ImageFont.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace Kova;

namespace {

// Loads the layer pictures with the PNG reader into the shared-image map.
class BenchHost : public FontHost {
public:
    SharedImageHandle GetSharedImage(const std::string& path, bool& created) override
    {
        SharedImageHandle handle = ImageRegistry::Get().FindOrAddSharedImage(path, "", created);
        if (!created && handle.GetImage())
            return handle;
        ImageRequest request(path, true);
        std::unique_ptr<ImageLib::Image> decoded = ReadPngImage(path, request);
        if (!decoded || !decoded->GetBits())
            return SharedImageHandle();
        auto* image = new MemoryImage();
        image->CopyBits(decoded->GetBits(), decoded->mWidth, decoded->mHeight, true);
        handle.mShared->mImage = image;
        created = true;
        return handle;
    }
    void ShowFontError(const DualString&) override {}
};

const char kParagraph[] = "The customers walk up to the counter and show their orders; pick up the food "
                          "with a click and drop it with a second one to build the dishes. ^FF4040^Hurry^oldclr^, "
                          "their patience runs out! Tips fill the meter that calls the helper robot.";

ImageFont& BenchFont()
{
    static BenchHost host;
    static ImageFont font(&host, KOVA_BENCH_FONT);
    return font;
}

void DrawLongString(benchmark::State& state)
{
    ImageFont& font = BenchFont();
    MemoryImage dest;
    dest.Create(800, 600);
    Graphics g(&dest);
    g.SetFont(&font);
    g.SetColor(Color::White);
    std::string line;
    while (line.size() < 1000)
        line += "Pelmorra kitchen: burgers, fries & shakes! ";
    const DualString text(line);
    const int layers = int(font.mFontData->mFontLayerList.size());
    int64_t glyphs = 0;
    for (auto _ : state) {
        for (int y = 20; y < 600; y += 40) {
            g.DrawString(text, -2000 + (y % 7), y); // most of it off the left edge: clipping counts too
            g.DrawString(text, 0, y + 20);
            glyphs += 2 * int64_t(text.Length()) * layers;
        }
    }
    state.counters["glyphs/s"] = benchmark::Counter(double(glyphs), benchmark::Counter::kIsRate);
}
BENCHMARK(DrawLongString)->Unit(benchmark::kMillisecond);

void MeasureWrappedParagraph(benchmark::State& state)
{
    ImageFont& font = BenchFont();
    Graphics g;
    g.SetFont(&font);
    const DualString text(kParagraph);
    int64_t paragraphs = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(g.MeasureWrappedHeight(int(state.range(0)), text));
        ++paragraphs;
    }
    state.counters["paragraphs/s"] = benchmark::Counter(double(paragraphs), benchmark::Counter::kIsRate);
}
BENCHMARK(MeasureWrappedParagraph)->Arg(200)->Arg(600);

} // namespace
