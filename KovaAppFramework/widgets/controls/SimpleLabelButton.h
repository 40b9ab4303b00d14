#pragma once
// A button that is a laid-out text: one line or word-wrapped lines, per-state
// text and font-layer colours (a colour of alpha 0 falls back to the normal
// one), an optional underline, and a size that fits the text or its ink.

#include "KovaAppFramework/widgets/controls/ButtonWidget.h"

namespace Kova {

/// Button states indexing the colour tables.
enum LabelButtonState : int { LabelNormal = 0, LabelHovered = 1, LabelPressed = 2, LabelDisabled = 3 };

/// A text button with per-state colours.
class SimpleLabelButton : public ButtonWidget {
public:
    /// Keeps a copy of the font; the hand cursor is on.
    SimpleLabelButton(Font* font, const DualString& label, int id, ButtonListener* listener, bool fitToInk);

    /// Stores the text (a line feed makes it multi-line for good) and sizes the button.
    void SetLabel(const DualString& label, bool fitToInk);

    void Draw(Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;
    /// With mBoxImage the image fills the button as a tiled box.
    void DrawButtonImage(Graphics* g, Image* image, const Rect& cell, int x, int y) override;

    DualString mText;
    bool mMultiLine = false;
    bool mBoxImage = false;
    int mLineSpacing = -1;
    int mTextWidth = 0;
    int mTextHeight = 0;
    int mTextX = 0;
    int mTextY = 0;
    int mJustify = 0;     ///< 0 centred, else at the left edge (the wrap justification when multi-line)
    int mTopAligned = -1; ///< non-zero: the first line at the top; 0: centred vertically
    Color mTextColors[4] = {Color(0, 0, 0), Color(0, 0, 0, 0), Color(0, 0, 0, 0), Color(0, 0, 0, 0)};
    Color mLayerColors[4] = {Color(0, 0, 0), Color(0, 0, 0, 0), Color(0, 0, 0, 0), Color(0, 0, 0, 0)};
    Color mLayerMultColors[4] = {Color(0, 0, 0), Color(0, 0, 0, 0), Color(0, 0, 0, 0), Color(0, 0, 0, 0)};
    DualString mLayerName;
    DualString mLayerMultName;
    int mUnderlineOffset = 3;
    int mUnderlineHeight = 0;

private:
    void FitToInk();
    void MeasureText();
    /// The label in state, blended toward state target by fraction when target >= 0.
    void DrawLabel(Graphics* g, int state, int target, double fraction);
    static Color PickColor(const Color (&table)[4], int state, int target, double fraction);
};

} // namespace Kova
