#pragma once
// A button drawn as centred, underlined text whose colour changes under the mouse.

#include "KovaAppFramework/graphics/Color.h"
#include "KovaAppFramework/widgets/controls/ButtonWidget.h"

namespace Kova {

/// A text link; clicks, ids and listener calls are those of ButtonWidget.
class HyperlinkWidget : public ButtonWidget {
public:
    HyperlinkWidget(int id, ButtonListener* listener);

    void Draw(Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;

    Color mColor{255, 255, 255};
    Color mOverColor{255, 255, 255};
    int mUnderlineSize = 1;   ///< number of 1-pixel underlines
    int mUnderlineOffset = 3; ///< from the text's baseline to the first underline
    int mTextOffsetY = 0;
};

} // namespace Kova
