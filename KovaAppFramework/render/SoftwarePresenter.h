#pragma once
// Shows the software screen image in a window through the window's own
// surface, no renderer in between. When the picture is shown at its own size
// only the rows and columns that changed since the last present are copied
// and sent to the window system; a scaled picture, a new or resized surface
// and an exposed window get the whole picture, the rest of the window
// cleared to black (the bars of a letterboxed picture).

#include <atomic>
#include <string>
#include <vector>

#include "KovaAppFramework/graphics/Rect.h"

struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace Kova {

class MemoryImage;

/// The 2D presentation path of the SDL display.
class SoftwarePresenter {
public:
    SoftwarePresenter() = default;
    ~SoftwarePresenter();
    SoftwarePresenter(const SoftwarePresenter&) = delete;
    SoftwarePresenter& operator=(const SoftwarePresenter&) = delete;

    /// Takes the window's surface; false with the reason in error.
    [[nodiscard]] bool Attach(SDL_Window* window, std::string& error);
    /// Lets go of the window (the window stays).
    void Detach();
    bool IsAttached() const { return mWindow != nullptr; }
    /// Shows the image in rect (window coordinates of a window of
    /// windowWidth x windowHeight); false when presenting failed.
    [[nodiscard]] bool Present(MemoryImage& image, const Rect& rect, int windowWidth, int windowHeight);
    /// Rectangles (surface pixels) the last present sent to the window.
    const std::vector<Rect>& GetLastUpdate() const { return mLastUpdate; }
    /// What was drawn on the image since the last present: only inside the
    /// parts (image pixels), or with null anywhere. The next present looks
    /// for changes only where something was drawn; without a note, anywhere.
    void NoteDrawn(const std::vector<Rect>* parts);

private:
    static int WatchWindowEvents(void* self, SDL_Event* event);
    [[nodiscard]] bool PresentImage(MemoryImage& image, const Rect& rect, int windowWidth, int windowHeight);
    [[nodiscard]] bool PresentWhole(MemoryImage& image, SDL_Surface* surface, const Rect& target);
    /// Scales (or converts) the image into target through SDL's blitter.
    [[nodiscard]] bool BlitWhole(MemoryImage& image, SDL_Surface* surface, const Rect& target);
    [[nodiscard]] bool PresentChanges(MemoryImage& image, SDL_Surface* surface, const Rect& target);
    /// Sets mCompareFrom and mCompareTo: the columns [from, to) of each row of
    /// the image of width x height where something may have changed since the
    /// last present.
    void RowsToCompare(int width, int height);

    SDL_Window* mWindow = nullptr;
    /// The surface the last whole present went to, and its size: a surface
    /// made anew holds nothing of the picture.
    SDL_Surface* mSurface = nullptr;
    int mSurfaceWidth = 0;
    int mSurfaceHeight = 0;
    Rect mLastTarget;
    /// Set from the event watch (the thread that pumps events) when the
    /// window was exposed or resized: its pixels on screen are gone.
    std::atomic<bool> mWholeNeeded{true};
    std::vector<Rect> mLastUpdate;
    /// What NoteDrawn told since the last present.
    bool mDrawnNoted = false;
    bool mDrawnAnywhere = false;
    std::vector<Rect> mDrawnParts;
    /// RowsToCompare's spans, kept to spare an allocation per present.
    std::vector<int> mCompareFrom;
    std::vector<int> mCompareTo;
};

} // namespace Kova
