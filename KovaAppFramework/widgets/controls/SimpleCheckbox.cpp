/*
 * Draws a check box or radio button with its label and keeps the widget wide enough for both, so
 * that the label belongs to the clickable area. The constructor takes the box size from the image
 * strip, or keeps the default size for a box drawn in code, and the label uses a private font
 * copy.
 */
#include "KovaAppFramework/widgets/controls/SimpleCheckbox.h"

#include <algorithm>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"

namespace Kova {

SimpleCheckbox::SimpleCheckbox(const DualString& label, int id, CheckboxListener* listener, Image* image)
    : Checkbox(image, nullptr, id, listener), mLabel(label)
{
    if (image) {
        const int w = image->GetWidth();
        // The strip holds two cells, one above the other, so a 20 x 40 image gives a box of 20 x
        // 20.
        const int h = image->GetHeight() / 2;
        mBoxWidth = w;
        mBoxHeight = h;
        mCheckedRect = Rect(0, 0, w, h);
        mUncheckedRect = Rect(0, h, w, h);
    }
    // The font comes from the current skin, whichever skin made the checkbox.
    if (gDialogSkin && gDialogSkin->mControlFont)
        mFont = gDialogSkin->mControlFont->Duplicate();
    const int fontHeight = mFont ? mFont->GetHeight() : 0;
    Resize(mX, mY, mBoxWidth + mLabelGap + LabelWidth(), std::max(mBoxHeight, fontHeight));
}

int SimpleCheckbox::LabelWidth() const
{
    return mFont ? mFont->StringWidth(mLabel) : 0;
}

void SimpleCheckbox::SetFont(Font* font)
{
    mFont = font ? font->Duplicate() : nullptr;
    // The width covers the label, so that it can be laid out and clicked.
    UpdateWidth();
}

// Call this after changing the label, the gap or the box width directly, as nothing else follows
// those fields. The height is kept, even for a taller font.
void SimpleCheckbox::UpdateWidth()
{
    Resize(mX, mY, mBoxWidth + mLabelGap + LabelWidth(), mHeight);
}

void SimpleCheckbox::DrawBox(Graphics* g)
{
    const int w = mBoxWidth;
    const int h = mBoxHeight;
    // A copy of the graphics state keeps the translation and colours away from the caller, which
    // goes on to draw the label.
    Graphics box(*g);
    box.Translate(0, (mHeight - h) / 2);
    box.SetColor(mOutlineColor);
    box.FillRect(0, 0, w, h);
    box.SetColor(mBkgColor);
    box.FillRect(1, 1, w - 2, h - 2);
    if (!mChecked)
        return;
    box.SetColor(mCheckColor);
    if (mRadio) {
        box.FillRect(4, 4, w - 8, h - 8);
        return;
    }
    box.DrawLine(1, 1, w - 2, h - 2);
    box.DrawLine(w - 1, 1, 1, h - 2);
}

void SimpleCheckbox::Draw(Graphics* g)
{
    if (mUncheckedImage)
        g->DrawImage(mUncheckedImage, mImageX, mImageY, mChecked ? mCheckedRect : mUncheckedRect);
    else
        DrawBox(g);
    if (!mFont || mLabel.IsEmpty())
        return;
    const bool unchecked = !mChecked && mUncheckedLabelColor.mAlpha != 0;
    g->SetFont(mFont.get());
    g->SetColor(unchecked ? mUncheckedLabelColor : mLabelColor);
    // DrawString takes the baseline: height 24, font height 16 and ascent 12 give 4 + 12 = 16.
    const int y = (mHeight - mFont->GetHeight()) / 2 + mFont->GetAscent() + mLabelOffsetY;
    g->DrawString(mLabel, mBoxWidth + mLabelGap, y);
}

} // namespace Kova
