#pragma once
// The button of dialogs and skinned controls: one component image drawn as a
// stretchable 3x3 box behind a bold label, an optional icon and a hand cursor.

#include "KovaAppFramework/widgets/controls/ButtonWidget.h"

namespace Kova {

/// A ButtonWidget whose background is a component image drawn as a tiled box.
class DialogButton : public ButtonWidget {
public:
    /// Without a component image it draws exactly like a ButtonWidget.
    DialogButton(Image* componentImage, int id, ButtonListener* listener);

    void Draw(Graphics* g) override;

    Image* mComponentImage;
    int mTextOffsetX = 0;
    int mTextOffsetY = 0;
    Rect mDrawRect; ///< background destination; the whole button while its width is 0
    Image* mIcon = nullptr;
    int mIconAdjustX = 0;
    int mIconAdjustY = 0;

private:
    void DrawCellBackground(Graphics* g, const Rect& dest, bool down);
    Color DialogLabelColor(bool down);
    void DrawLabel(Graphics* g);
};

} // namespace Kova
