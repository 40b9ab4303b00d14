#pragma once
// Plays a picture strip as a frame sequence with random pauses between the
// runs: the small animations of the story panels.

#include <memory>
#include <string>

namespace Kova {

class Graphics;
class Image;
class ImageAnim;

class AnimHelper
{
public:
    AnimHelper();
    virtual ~AnimHelper();
    AnimHelper(const AnimHelper&) = delete;
    AnimHelper& operator=(const AnimHelper&) = delete;

    /// The strip (not owned) and where it is drawn.
    void SetImage(Image* image, int x, int y);
    /// Starts playing: "once" every cel, "pingpong" there and back, or a frame
    /// list; then a pause of base + random(range) ticks before each run.
    /// Frame ticks above 0 replace the frame delay.
    void Play(const std::string& mode, int pauseBase, int pauseRandom, int frameTicks);
    /// One tick; whether the cel shown changed.
    bool Update();
    /// The current cel, when one shows.
    void Draw(Graphics& g) const;

    int mTime = 0;
    int mPauseLeft = 0;
    std::unique_ptr<ImageAnim> mAnim;
    int mPauseBase = 0;
    int mPauseRandom = 0;
    int mCel = -1; ///< -1: nothing shown
    int mFrameTicks = 8;
    Image* mImage = nullptr;
    int mCelCount = 0;
    int mX = 0;
    int mY = 0;

private:
    void StartPause();
    int VisibleCel(int cel) const { return cel >= 0 && cel < mCelCount ? cel : -1; }
};

} // namespace Kova
