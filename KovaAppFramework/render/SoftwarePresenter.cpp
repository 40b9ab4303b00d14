#include "KovaAppFramework/render/SoftwarePresenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/render/DisplayGeometry.h"

namespace Kova {

namespace {

/// Changed rows closer than this are sent as one rectangle: each rectangle
/// costs the window system a request of its own.
constexpr int kMergeGap = 8;
/// At most this many rectangles a present; further changes widen the last.
constexpr size_t kMaxRects = 48;
/// Words compared at once while looking for a row's first and last change.
constexpr int kBlock = 16;

/// Whether the surface takes the image's 0xAARRGGBB words as they are (the
/// alpha byte is padding to it).
bool TakesImageWords(const SDL_Surface& surface)
{
    const SDL_PixelFormat& f = *surface.format;
    return f.BytesPerPixel == 4 && f.Rmask == 0x00FF0000u && f.Gmask == 0x0000FF00u && f.Bmask == 0x000000FFu;
}

/// Whether the image of width x height goes into target word for word.
bool ShowsOneToOne(const SDL_Surface& surface, const Rect& target, int width, int height)
{
    return target.mWidth == width && target.mHeight == height && target.mX >= 0 && target.mY >= 0 &&
           target.mX + width <= surface.w && target.mY + height <= surface.h && TakesImageWords(surface);
}

/// Where rows a and b of n words first and last differ: [lo, hi), empty when equal.
void ChangedSpan(const uint32_t* a, const uint32_t* b, int n, int& lo, int& hi)
{
    lo = 0;
    while (lo + kBlock <= n && std::memcmp(a + lo, b + lo, kBlock * sizeof(uint32_t)) == 0)
        lo += kBlock;
    while (lo < n && a[lo] == b[lo])
        ++lo;
    hi = n;
    if (lo == n)
        return;
    while (hi - kBlock > lo && std::memcmp(a + hi - kBlock, b + hi - kBlock, kBlock * sizeof(uint32_t)) == 0)
        hi -= kBlock;
    while (a[hi - 1] == b[hi - 1])
        --hi;
}

/// Adds row y's changed span [lo, hi) to the rectangles, joining the last
/// one when it ends close above.
void AddChangedRow(std::vector<Rect>& rects, int x, int y, int lo, int hi)
{
    if (!rects.empty()) {
        Rect& last = rects.back();
        const int bottom = last.mY + last.mHeight;
        if (y - bottom < kMergeGap || rects.size() >= kMaxRects) {
            const int left = std::min(last.mX, x + lo), right = std::max(last.mX + last.mWidth, x + hi);
            last = Rect(left, last.mY, right - left, y + 1 - last.mY);
            return;
        }
    }
    rects.emplace_back(x + lo, y, hi - lo, 1);
}

class SurfaceLock {
public:
    explicit SurfaceLock(SDL_Surface* surface) : mSurface(SDL_MUSTLOCK(surface) ? surface : nullptr)
    {
        if (mSurface && SDL_LockSurface(mSurface) != 0)
            mFailed = true;
    }
    ~SurfaceLock()
    {
        if (mSurface && !mFailed)
            SDL_UnlockSurface(mSurface);
    }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;
    bool Failed() const { return mFailed; }

private:
    SDL_Surface* mSurface;
    bool mFailed = false;
};

} // namespace

SoftwarePresenter::~SoftwarePresenter()
{
    Detach();
}

bool SoftwarePresenter::Attach(SDL_Window* window, std::string& error)
{
    Detach();
    // The window's own surface: no OpenGL context competes with the one a 3D
    // display makes on the same window, and nothing is scaled or blended on
    // the way. No vsync: the application paces its presents itself.
    if (!SDL_GetWindowSurface(window)) {
        error = std::string("window surface: ") + SDL_GetError();
        return false;
    }
    mWindow = window;
    mWholeNeeded = true;
    SDL_AddEventWatch(&SoftwarePresenter::WatchWindowEvents, this);
    return true;
}

void SoftwarePresenter::Detach()
{
    if (mWindow)
        SDL_DelEventWatch(&SoftwarePresenter::WatchWindowEvents, this);
    mWindow = nullptr;
    mSurface = nullptr;
    mLastUpdate.clear();
}

int SoftwarePresenter::WatchWindowEvents(void* self, SDL_Event* event)
{
    auto* presenter = static_cast<SoftwarePresenter*>(self);
    if (event->type != SDL_WINDOWEVENT || SDL_GetWindowFromID(event->window.windowID) != presenter->mWindow)
        return 0;
    switch (event->window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        presenter->mWholeNeeded = true;
        break;
    default:
        break;
    }
    return 0;
}

void SoftwarePresenter::NoteDrawn(const std::vector<Rect>* parts)
{
    mDrawnNoted = true;
    if (!parts)
        mDrawnAnywhere = true;
    else if (!mDrawnAnywhere)
        mDrawnParts.insert(mDrawnParts.end(), parts->begin(), parts->end());
}

bool SoftwarePresenter::Present(MemoryImage& image, const Rect& rect, int windowWidth, int windowHeight)
{
    const bool presented = PresentImage(image, rect, windowWidth, windowHeight);
    mDrawnNoted = mDrawnAnywhere = false;
    mDrawnParts.clear();
    return presented;
}

bool SoftwarePresenter::PresentImage(MemoryImage& image, const Rect& rect, int windowWidth, int windowHeight)
{
    const int width = image.GetBitsWidth();
    const int height = image.GetBitsHeight();
    if (!mWindow || !image.GetBits() || width <= 0 || height <= 0)
        return false;
    // Asked each time: a resized window gets a new surface.
    SDL_Surface* surface = SDL_GetWindowSurface(mWindow);
    if (!surface)
        return false;
    // High-DPI windows draw into more pixels than the window has points.
    const Rect target = ScaleToDrawable(rect, windowWidth, windowHeight, surface->w, surface->h);
    const bool sameSurface = surface == mSurface && surface->w == mSurfaceWidth && surface->h == mSurfaceHeight;
    const bool direct = ShowsOneToOne(*surface, target, width, height);
    if (direct && sameSurface && target == mLastTarget && !mWholeNeeded.exchange(false)) {
        if (PresentChanges(image, surface, target))
            return true;
        // Part of the picture may have reached the surface but not the screen.
        mWholeNeeded = true;
        return false;
    }
    mWholeNeeded = false;
    if (!PresentWhole(image, surface, target)) {
        mSurface = nullptr;
        return false;
    }
    mSurface = surface;
    mSurfaceWidth = surface->w;
    mSurfaceHeight = surface->h;
    mLastTarget = target;
    return true;
}

bool SoftwarePresenter::PresentWhole(MemoryImage& image, SDL_Surface* surface, const Rect& target)
{
    mLastUpdate.assign(1, Rect(0, 0, surface->w, surface->h));
    const int width = image.GetBitsWidth(), height = image.GetBitsHeight();
    const bool covers = target.mX <= 0 && target.mY <= 0 && target.mX + target.mWidth >= surface->w &&
                        target.mY + target.mHeight >= surface->h;
    if (!covers && SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0)) != 0)
        return false;
    if (ShowsOneToOne(*surface, target, width, height)) {
        // Word for word, so the next present's comparison finds what it left.
        SurfaceLock lock(surface);
        if (lock.Failed())
            return false;
        auto* rows = static_cast<uint8_t*>(surface->pixels);
        for (int y = 0; y < height; ++y)
            std::memcpy(reinterpret_cast<uint32_t*>(rows + size_t(target.mY + y) * size_t(surface->pitch)) + target.mX,
                        image.GetBits() + size_t(y) * size_t(width), size_t(width) * sizeof(uint32_t));
    } else if (!BlitWhole(image, surface, target)) {
        return false;
    }
    return SDL_UpdateWindowSurface(mWindow) == 0;
}

bool SoftwarePresenter::BlitWhole(MemoryImage& image, SDL_Surface* surface, const Rect& target)
{
    const int width = image.GetBitsWidth(), height = image.GetBitsHeight();
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(image.GetBits(), width, height, 32, width * 4,
                                                             SDL_PIXELFORMAT_ARGB8888);
    if (!source)
        return false;
    // The picture replaces what is there: its alpha byte means nothing here.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_Rect dst{target.mX, target.mY, target.mWidth, target.mHeight};
    const bool copied = SDL_BlitScaled(source, nullptr, surface, &dst) == 0;
    SDL_FreeSurface(source);
    return copied;
}

void SoftwarePresenter::RowsToCompare(int width, int height)
{
    std::vector<int>& lo = mCompareFrom;
    std::vector<int>& hi = mCompareTo;
    if (!mDrawnNoted || mDrawnAnywhere) {
        lo.assign(size_t(height), 0);
        hi.assign(size_t(height), width);
        return;
    }
    lo.assign(size_t(height), width);
    hi.assign(size_t(height), 0);
    for (const Rect& part : mDrawnParts) {
        const int left = std::max(part.mX, 0), right = std::min(part.mX + part.mWidth, width);
        for (int y = std::max(part.mY, 0); y < std::min(part.mY + part.mHeight, height) && left < right; ++y) {
            lo[size_t(y)] = std::min(lo[size_t(y)], left);
            hi[size_t(y)] = std::max(hi[size_t(y)], right);
        }
    }
}

bool SoftwarePresenter::PresentChanges(MemoryImage& image, SDL_Surface* surface, const Rect& target)
{
    mLastUpdate.clear();
    const int width = image.GetBitsWidth(), height = image.GetBitsHeight();
    RowsToCompare(width, height);
    {
        SurfaceLock lock(surface);
        if (lock.Failed())
            return false;
        const uint32_t* from = image.GetBits();
        auto* rows = static_cast<uint8_t*>(surface->pixels);
        for (int y = 0; y < height; ++y) {
            const int start = mCompareFrom[size_t(y)], end = mCompareTo[size_t(y)];
            if (start >= end)
                continue;
            const uint32_t* in = from + size_t(y) * size_t(width) + start;
            auto* out = reinterpret_cast<uint32_t*>(rows + size_t(target.mY + y) * size_t(surface->pitch)) + target.mX +
                        start;
            int lo = 0, hi = 0;
            ChangedSpan(in, out, end - start, lo, hi);
            if (lo == hi)
                continue;
            std::memcpy(out + lo, in + lo, size_t(hi - lo) * sizeof(uint32_t));
            AddChangedRow(mLastUpdate, target.mX + start, target.mY + y, lo, hi);
        }
    }
    if (mLastUpdate.empty())
        return true;
    SDL_Rect rects[kMaxRects];
    for (size_t i = 0; i < mLastUpdate.size(); ++i) {
        const Rect& r = mLastUpdate[i];
        rects[i] = SDL_Rect{r.mX, r.mY, r.mWidth, r.mHeight};
    }
    return SDL_UpdateWindowSurfaceRects(mWindow, rects, int(mLastUpdate.size())) == 0;
}

} // namespace Kova
