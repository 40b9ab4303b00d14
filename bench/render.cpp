// One frame of 500 sprites and 2,000 glyph quads drawn through Graphics,
// the 3D batcher and the OpenGL device (Mesa's software driver under Xvfb),
// batched and with batching off; the peer is SDL2's own 2D renderer on its
// "opengl" back end with batching on, drawing the same frame from the same
// pixels. Each iteration is one frame ended with glFinish (no swap), so the
// frame time includes the drawing; gl_draw_calls is our device's draw calls
// per frame.
#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/render/X3DGraphicsHost.h"
#include "KovaAppFramework/render/gl/SDL3DInterface.h"

using namespace Kova;

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kSheets = 8;         // sprite sheets 0-7: 128 x 128, 4 x 4 cells of 32 x 32
constexpr int kFontPage = kSheets; // the font page: 16 x 8 cells of 16 x 16, drawn tinted
constexpr int kQuads = 2500;

struct PictureShape {
    int mWidth, mHeight, mCols, mRows;
    uint32_t mSeed;
};

PictureShape Picture(int picture)
{
    if (picture == kFontPage)
        return {16 * 16, 8 * 16, 16, 8, 12345};
    return {128, 128, 4, 4, uint32_t(picture) * 977};
}

// 0xAARRGGBB pixels, every fifth one fully transparent, the rest opaque.
std::vector<uint32_t> PicturePixels(const PictureShape& shape)
{
    std::vector<uint32_t> pixels(size_t(shape.mWidth) * size_t(shape.mHeight));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = ((int(i) * 7 + int(shape.mSeed)) % 5 == 0 ? 0x00000000u : 0xFF000000u) |
                    ((uint32_t(i) * 2654435761u + shape.mSeed) >> 8);
    return pixels;
}

// One quad of the frame: which picture, where, and which cell.
struct QuadDraw {
    int mPicture, mX, mY, mCell;
};

// The frame both renderers draw. Sprites in draw order of a game screen:
// runs of a few draws from one sheet, then another sheet; then text, all
// from the one font page.
const std::vector<QuadDraw>& FrameLayout()
{
    static const std::vector<QuadDraw> layout = [] {
        std::vector<QuadDraw> quads;
        for (int i = 0; i < 500; ++i)
            quads.push_back({(i / 6) % kSheets, (i * 37) % (kWidth - 32), (i * 53) % (kHeight - 32), i % 16});
        for (int i = 0; i < 2000; ++i)
            quads.push_back({kFontPage, (i % 66) * 12, (i / 66) * 19, i % 128});
        return quads;
    }();
    return layout;
}

constexpr uint8_t kTint[3] = {250, 240, 200};

class BenchHost : public X3DHost {
public:
    int GetDisplayWidth() const override { return kWidth; }
    int GetDisplayHeight() const override { return kHeight; }
};

std::unique_ptr<MemoryImage> MakeImage(const PictureShape& shape)
{
    auto image = std::make_unique<MemoryImage>();
    image->Create(shape.mWidth, shape.mHeight);
    std::vector<uint32_t> pixels = PicturePixels(shape);
    std::memcpy(image->GetBits(), pixels.data(), pixels.size() * sizeof(uint32_t));
    image->MarkBitsChanged();
    image->mNumCols = shape.mCols;
    image->mNumRows = shape.mRows;
    return image;
}

// Our window, context, device and images, made once for our benchmarks.
struct Scene {
    SDL_Window* mWindow = nullptr;
    void* mContext = nullptr;
    BenchHost mHost;
    X3DGraphicsHost mGraphicsHost;
    std::unique_ptr<SDL3DInterface> mDevice;
    std::vector<std::unique_ptr<MemoryImage>> mPictures; // indexed like QuadDraw::mPicture
    std::string mError;

    Scene()
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            mError = std::string("SDL video: ") + SDL_GetError();
            return;
        }
        // As the application's display does; the SDL peer runs in the same process.
        KeepFreedHeapForFrames();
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
        for (int i = 0; i <= kFontPage; ++i)
            mPictures.push_back(MakeImage(Picture(i)));
    }

    void DrawFrame(Graphics& g)
    {
        g.SetColor(Color(kTint[0], kTint[1], kTint[2]));
        for (const QuadDraw& q : FrameLayout()) {
            g.SetTintImages(q.mPicture == kFontPage);
            g.DrawImageCell(mPictures[size_t(q.mPicture)].get(), q.mX, q.mY, q.mCell);
        }
        g.SetTintImages(false);
    }
};

// The peer: SDL's 2D renderer with its own window and GL context, made the
// first time a peer benchmark runs.
struct SdlPeer {
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    std::vector<SDL_Texture*> mTextures; // indexed like QuadDraw::mPicture
    std::string mError;

    SdlPeer()
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            mError = std::string("SDL video: ") + SDL_GetError();
            return;
        }
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        mWindow = SDL_CreateWindow("render bench peer", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        if (mWindow)
            mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED);
        SDL_RendererInfo info;
        if (!mRenderer || SDL_GetRendererInfo(mRenderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0) {
            mError = std::string("SDL opengl renderer: ") + SDL_GetError();
            return;
        }
        for (int i = 0; i <= kFontPage && mError.empty(); ++i)
            mTextures.push_back(MakeTexture(Picture(i)));
    }

    SDL_Texture* MakeTexture(const PictureShape& shape)
    {
        SDL_Texture* texture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                                 shape.mWidth, shape.mHeight);
        std::vector<uint32_t> pixels = PicturePixels(shape);
        if (!texture || SDL_UpdateTexture(texture, nullptr, pixels.data(), shape.mWidth * 4) != 0 ||
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) != 0)
            mError = std::string("SDL texture: ") + SDL_GetError();
        return texture;
    }

    void DrawFrame()
    {
        SDL_SetTextureColorMod(mTextures[kFontPage], kTint[0], kTint[1], kTint[2]);
        for (const QuadDraw& q : FrameLayout()) {
            PictureShape shape = Picture(q.mPicture);
            int w = shape.mWidth / shape.mCols, h = shape.mHeight / shape.mRows;
            SDL_Rect src{(q.mCell % shape.mCols) * w, (q.mCell / shape.mCols) * h, w, h};
            SDL_Rect dst{q.mX, q.mY, w, h};
            SDL_RenderCopy(mRenderer, mTextures[size_t(q.mPicture)], &src, &dst);
        }
        SDL_RenderFlush(mRenderer);
        glFinish();
    }
};

void Frame(benchmark::State& state, bool batched)
{
    static Scene scene;
    if (!scene.mError.empty()) {
        state.SkipWithError(scene.mError.c_str());
        return;
    }
    // The peer's renderer may have left its own context current.
    SDL_GL_MakeCurrent(scene.mWindow, scene.mContext);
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
    state.counters["quads"] = kQuads;
    state.SetItemsProcessed(state.iterations() * kQuads);
}

void BM_Frame_Batched(benchmark::State& state)
{
    Frame(state, true);
}
void BM_Frame_Unbatched(benchmark::State& state)
{
    Frame(state, false);
}

void BM_Frame_SdlRenderer(benchmark::State& state)
{
    static SdlPeer peer;
    if (!peer.mError.empty()) {
        state.SkipWithError(peer.mError.c_str());
        return;
    }
    for (auto _ : state)
        peer.DrawFrame();
    state.counters["quads"] = kQuads;
    state.SetItemsProcessed(state.iterations() * kQuads);
}

} // namespace

BENCHMARK(BM_Frame_Batched)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Frame_Unbatched)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Frame_SdlRenderer)->Unit(benchmark::kMillisecond)->UseRealTime();
