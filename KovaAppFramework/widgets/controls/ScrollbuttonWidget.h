#pragma once
// The arrow button at either end of a scrollbar.

#include "KovaAppFramework/widgets/controls/ButtonWidget.h"

namespace Kova {

/// A button drawn as a small arrow on a raised face (or as a ButtonWidget with images).
class ScrollbuttonWidget : public ButtonWidget {
public:
    ScrollbuttonWidget(int id, ButtonListener* listener) : ButtonWidget(id, listener) {}

    void Draw(Graphics* g) override;

    bool mHorizontal = false;
    /// 0 by the button id, 1 up, 2 down, 3 left, 4 right; the button with id 0
    /// points back (up or left) whatever its direction.
    int mArrowDirection = 0;

private:
    bool PointsBack() const;
};

} // namespace Kova
