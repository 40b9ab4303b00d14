#pragma once
// One character box of the begin-level screen: a small portrait of a
// customer type in a framed box, marked NEW for a type the player has never
// served. A click selects it on the screen.

#include "KovaAppFramework/widgets/Widget.h"

namespace Kova {

class BeginLevelScreen;

class BeginLevelCharWidget : public Widget {
public:
    /// The box's size.
    static constexpr int kWidth = 62;
    static constexpr int kHeight = 54;
    /// How far the box's frame reaches outside the widget.
    static constexpr int kFrameOutset = 12;

    /// A box of the customer type on the screen (which may be null in tests).
    BeginLevelCharWidget(BeginLevelScreen* screen, int type);

    /// The box's frame, reaching kFrameOutset outside the box. The screen
    /// draws every box's frame before any portrait: the frames of a close
    /// grid reach into their neighbours and would cover their portraits.
    void DrawFrame(Graphics* g) const;
    /// The portrait and the NEW mark (the frame is the screen's to draw).
    void Draw(Graphics* g) override;
    /// Selects this character on the screen.
    void MouseDown(int x, int y, int clickCount) override;
    using Widget::MouseDown;

    bool mIsNew = false;
    int mBaseX = 0;
    BeginLevelScreen* mScreen;
    int mType;
};

} // namespace Kova
