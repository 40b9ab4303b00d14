#pragma once
// Shows the software screen image in a window: the image is uploaded into a
// streaming texture of an SDL renderer each frame and copied into the
// picture rectangle, the rest of the window cleared to black (the bars of a
// letterboxed picture).

#include <string>

#include "KovaAppFramework/graphics/Rect.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace Kova {

class MemoryImage;

/// The 2D presentation path of the SDL display.
class SoftwarePresenter {
public:
    SoftwarePresenter() = default;
    ~SoftwarePresenter();
    SoftwarePresenter(const SoftwarePresenter&) = delete;
    SoftwarePresenter& operator=(const SoftwarePresenter&) = delete;

    /// Creates the renderer on the window; false with the reason in error.
    [[nodiscard]] bool Attach(SDL_Window* window, std::string& error);
    /// Releases the renderer and its texture (the window stays).
    void Detach();
    bool IsAttached() const { return mRenderer != nullptr; }
    /// Uploads the image and shows it in rect (window coordinates of a window
    /// of windowWidth x windowHeight); false when presenting failed.
    [[nodiscard]] bool Present(MemoryImage& image, const Rect& rect, int windowWidth, int windowHeight);

private:
    [[nodiscard]] bool EnsureTexture(int width, int height);

    SDL_Renderer* mRenderer = nullptr;
    SDL_Texture* mTexture = nullptr;
    int mTextureWidth = 0;
    int mTextureHeight = 0;
};

} // namespace Kova
