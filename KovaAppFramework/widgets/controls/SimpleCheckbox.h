#pragma once
// The skinned checkbox: a box (two cells of one image strip, or drawn in
// code) with a text label to its right; in radio form a checked box shows a
// filled square instead of a cross.

#include <memory>

#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/widgets/controls/Checkbox.h"

namespace Kova {

/// A Checkbox with a label in its own copy of the current skin's control font.
class SimpleCheckbox : public Checkbox {
public:
    /// image: a two-state strip (checked on top, unchecked below), or null for a box drawn in code.
    SimpleCheckbox(const DualString& label, int id, CheckboxListener* listener, Image* image);

    /// Keeps a copy of the font; the width follows the label in it.
    void SetFont(Font* font);
    /// Width = box, gap and label.
    void UpdateWidth();

    void Draw(Graphics* g) override;

    std::unique_ptr<Font> mFont;
    DualString mLabel;
    bool mRadio = false;
    int mImageX = 0;
    int mImageY = 0;
    int mLabelOffsetY = 0;
    int mBoxWidth = 17;
    int mBoxHeight = 17;
    int mLabelGap = 5;
    Color mLabelColor = Color::White;
    Color mUncheckedLabelColor = Color(0, 0, 0, 0); ///< alpha 0: not used

private:
    int LabelWidth() const;
    void DrawBox(Graphics* g);
};

} // namespace Kova
