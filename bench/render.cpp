// One frame of 500 sprites and 2,000 glyph quads drawn through Graphics,
// the 3D batcher and the OpenGL device (Mesa's software driver under Xvfb),
// batched and with batching off. Each iteration is one frame ended with
// glFinish; the counter gl_draw_calls is the device draw calls per frame.
#include <benchmark/benchmark.h>
#include <SDL.h>
#include <GL/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/render/SDL3DInterface.h"
#include "KovaAppFramework/render/X3DGraphicsHost.h"

using namespace Kova;

namespace {

constexpr int kWidth = 800, kHeight = 600;

class BenchHost : public X3DHost {
public:
    int GetDisplayWidth() const override { return kWidth; }
    int GetDisplayHeight() const override { return kHeight; }
};

std::unique_ptr<MemoryImage> MakeImage(int w, int h, uint32_t seed) {
    auto image = std::make_unique<MemoryImage>();
    image->Create(w, h);
    uint32_t* bits = image->GetBits();
    for (int i = 0; i < w * h; ++i)
        bits[i] = ((i * 7 + int(seed)) % 5 == 0 ? 0x00000000u : 0xFF000000u) | ((uint32_t(i) * 2654435761u + seed) >> 8);
    image->MarkBitsChanged();
    return image;
}

// The window, context, device and images, made once for all benchmarks.
struct Scene {
    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    BenchHost mHost;
    X3DGraphicsHost mGraphicsHost;
    std::unique_ptr<SDL3DInterface> mDevice;
    std::vector<std::unique_ptr<MemoryImage>> mSprites; // 8 sheets of 4 x 4 cells of 32 x 32
    std::unique_ptr<MemoryImage> mGlyphs;               // one font page: 16 x 8 cells of 16 x 16
    std::string mError;

    Scene() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            mError = std::string("SDL video: ") + SDL_GetError();
            return;
        }
        SetGLWindowAttributes();
        mWindow = SDL_CreateWindow("render bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        if (!mWindow || !CreateGLContext(mWindow, &mContext, &mError)) {
            mError += SDL_GetError();
            return;
        }
        SDL_GL_SetSwapInterval(0);
        mDevice = std::make_unique<SDL3DInterface>(&mHost, mWindow);
        if (!mDevice->Init()) {
            mError = "device set-up failed";
            return;
        }
        mDevice->SetViewport(kWidth, kHeight);
        mDevice->mPreventLag = true; // each frame ends with glFinish: the frame time includes the drawing
        mGraphicsHost.SetInterface(mDevice.get());
        ImageRegistry::Get().SetHost(&mGraphicsHost);
        for (uint32_t i = 0; i < 8; ++i) {
            mSprites.push_back(MakeImage(128, 128, i * 977));
            mSprites.back()->mNumCols = 4;
            mSprites.back()->mNumRows = 4;
        }
        mGlyphs = MakeImage(16 * 16, 8 * 16, 12345);
        mGlyphs->mNumCols = 16;
        mGlyphs->mNumRows = 8;
    }

    // Sprites in draw order of a game screen: runs of a few draws from one
    // sheet, then another sheet; then text, all from the one font page.
    void DrawFrame(Graphics& g) {
        for (int i = 0; i < 500; ++i) {
            MemoryImage* sheet = mSprites[size_t((i / 6) % 8)].get();
            g.DrawImageCell(sheet, (i * 37) % (kWidth - 32), (i * 53) % (kHeight - 32), i % 16);
        }
        g.SetTintImages(true);
        g.SetColor(Color(250, 240, 200));
        for (int i = 0; i < 2000; ++i)
            g.DrawImageCell(mGlyphs.get(), (i % 66) * 12, (i / 66) * 19, i % 128);
        g.SetTintImages(false);
    }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void Frame(benchmark::State& state, bool batched) {
    Scene& scene = TheScene();
    if (!scene.mError.empty()) {
        state.SkipWithError(scene.mError.c_str());
        return;
    }
    scene.mDevice->mDrawPrimAccum = batched;
    X3DImage screen(scene.mDevice.get(), kWidth, kHeight);
    int drawCalls = 0;
    for (auto _ : state) {
        Graphics g(&screen);
        scene.DrawFrame(g);
        scene.mDevice->EndScene();
        drawCalls = scene.mDevice->mDrawCalls;
    }
    state.counters["gl_draw_calls"] = drawCalls;
    state.counters["quads"] = 2500;
    state.SetItemsProcessed(state.iterations() * 2500);
}

void BM_Frame_Batched(benchmark::State& state) { Frame(state, true); }
void BM_Frame_Unbatched(benchmark::State& state) { Frame(state, false); }

} // namespace

BENCHMARK(BM_Frame_Batched)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Frame_Unbatched)->Unit(benchmark::kMillisecond)->UseRealTime();
