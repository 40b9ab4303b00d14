#pragma once
// A station that is nothing but a background picture (the counter under the
// milkshake and hot-fudge machines). It lives in the board's cached
// background and repaints itself, or a part of itself, when a machine
// standing on it lights up; the machine whose back layer sits on top of it
// is then asked to repaint too.

#include "game/board/Station.h"
#include "game/kitchen/ImageInfo.h"

namespace Kova {

class FillingStation;

class ImageStation : public Station
{
public:
    ImageStation() = default;

    /// Repaints the picture (only mDirtyRect when it has a width) once asked.
    void Draw(Graphics& g) override;
    /// Shadow, then picture.
    void DrawBackLayer(Graphics& g) override;
    /// Moves picture and shadow.
    void ApplyMoveDelta() override;

    bool mRedraw = false;
    Rect mDirtyRect{0, 0, 0, 0};                ///< width 0 = the whole picture
    FillingStation* mForegroundOwner = nullptr; ///< not owned
    RefHandle<ImageInfo> mPicture;
    RefHandle<ImageInfo> mShadow;
};

/// Asks the station, when it is a picture station, to repaint itself.
void MarkPictureForRedraw(Station* station);

/// The counter under the milkshake and hot-fudge machines.
ImageStation* MakeFudgeBase();

} // namespace Kova
