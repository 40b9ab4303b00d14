#include "KovaAppFramework/render/SoftwarePresenter.h"

#include <SDL.h>

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/render/DisplayGeometry.h"

namespace Kova {

SoftwarePresenter::~SoftwarePresenter()
{
    Detach();
}

bool SoftwarePresenter::Attach(SDL_Window* window, std::string& error)
{
    Detach();
    // SDL's own software renderer: no OpenGL context competes with the one a
    // 3D display makes on the same window. No vsync: the application paces
    // its presents itself.
    mRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!mRenderer) {
        error = std::string("renderer: ") + SDL_GetError();
        return false;
    }
    return true;
}

void SoftwarePresenter::Detach()
{
    if (mTexture)
        SDL_DestroyTexture(mTexture);
    mTexture = nullptr;
    mTextureWidth = 0;
    mTextureHeight = 0;
    if (mRenderer)
        SDL_DestroyRenderer(mRenderer);
    mRenderer = nullptr;
}

bool SoftwarePresenter::EnsureTexture(int width, int height)
{
    if (mTexture && width == mTextureWidth && height == mTextureHeight)
        return true;
    if (mTexture)
        SDL_DestroyTexture(mTexture);
    mTexture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    mTextureWidth = mTexture ? width : 0;
    mTextureHeight = mTexture ? height : 0;
    if (mTexture)
        SDL_SetTextureBlendMode(mTexture, SDL_BLENDMODE_NONE);
    return mTexture != nullptr;
}

bool SoftwarePresenter::Present(MemoryImage& image, const Rect& rect, int windowWidth, int windowHeight)
{
    int width = image.GetBitsWidth();
    int height = image.GetBitsHeight();
    const uint32_t* bits = image.GetBits();
    if (!mRenderer || !bits || width <= 0 || height <= 0 || !EnsureTexture(width, height))
        return false;
    if (SDL_UpdateTexture(mTexture, nullptr, bits, width * 4) != 0)
        return false;
    // High-DPI windows draw into more pixels than the window has points.
    int outWidth = windowWidth;
    int outHeight = windowHeight;
    if (SDL_GetRendererOutputSize(mRenderer, &outWidth, &outHeight) != 0) {
        outWidth = windowWidth;
        outHeight = windowHeight;
    }
    Rect target = ScaleToDrawable(rect, windowWidth, windowHeight, outWidth, outHeight);
    SDL_Rect dst{target.mX, target.mY, target.mWidth, target.mHeight};
    SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
    if (SDL_RenderClear(mRenderer) != 0 || SDL_RenderCopy(mRenderer, mTexture, nullptr, &dst) != 0)
        return false;
    SDL_RenderPresent(mRenderer);
    return true;
}

} // namespace Kova
