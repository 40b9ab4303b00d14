#pragma once
// What the developer overlay keeps between frames: its font, its two small
// images and the frame-rate measurement.

#include <cstdint>
#include <memory>

#include "OruLib/DualString.h"

namespace Kova {

class Font;
class MemoryImage;
class Platform;

/// The developer overlay's font, images and frame counter.
class StatusOverlay {
public:
    static constexpr int kImageWidth = 50;

    StatusOverlay();
    ~StatusOverlay();

    /// The font, made once from the platform's system font; null when there is none.
    Font* GetFont(Platform& platform);
    /// Replaces the font by a copy (both images are deleted) and returns it.
    Font* SetFont(const Font& font);
    /// Restarts the frame counter at time now.
    void Restart(uint32_t now);
    /// Image 0 (the first) or 1 (the second); null until drawn.
    MemoryImage* GetImage(int index) const { return mImages[index].get(); }
    /// Redraws an image: opaque black, then the text in opaque white.
    void DrawText(int index, const DualString& text);

    int mFrames = 0;
    int mRate = 0;
    bool mFirstMeasurement = true;
    uint32_t mTimerStart = 0;
    uint32_t mLastClockRefresh = 0;

private:
    std::unique_ptr<Font> mFont;
    bool mFontTried = false;
    std::unique_ptr<MemoryImage> mImages[2];
};

} // namespace Kova
