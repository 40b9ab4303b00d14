/*
 * Makes a button out of its text, with the size taken from the label and a colour for each state.
 * SetLabel sizes the button either by font metrics or by the pixels the text really covers. Draw
 * lets ButtonWidget paint the images, picks the state and passes it to DrawLabel, which resolves
 * the colours through PickColor and places the text.
 */
#include "KovaAppFramework/widgets/controls/SimpleLabelButton.h"

#include <algorithm>

#include "KovaAppFramework/graphics/CalcBoundsImage.h"
#include "KovaAppFramework/graphics/Graphics.h"

namespace Kova {

SimpleLabelButton::SimpleLabelButton(Font* font, const DualString& label, int id, ButtonListener* listener,
                                     bool fitToInk)
    : ButtonWidget(id, listener)
{
    SetFont(font);
    // The text is drawn here: the button part draws only its images, never a bevel.
    mNoFrame = true;
    mPressOffsetX = 0;
    mPressOffsetY = 0;
    mHandCursor = true;
    SetLabel(label, fitToInk);
}

void SimpleLabelButton::SetLabel(const DualString& label, bool fitToInk)
{
    mText = label;
    // The flag is set but not cleared here, so a later label without line breaks still takes the
    // wrapped path.
    if (mText.Find(uint32_t('\n')) >= 0)
        mMultiLine = true;
    if (!mFont)
        return;
    if (fitToInk) {
        FitToInk();
        return;
    }
    MeasureText();
    Resize(mX, mY, mTextWidth, mTextHeight);
}

// Draws the text into an image that only records its bounds, then shifts the text so that the ink
// starts at the button's corner. Ink found at (2, 3) gives offsets of -2 and -3.
void SimpleLabelButton::FitToInk()
{
    CalcBoundsImage bounds;
    Graphics g(&bounds);
    CalcBoundsImage::SetHugeClip(g);
    g.SetFont(mFont.get());
    g.DrawString(mText, 0, mFont->GetAscent());
    const Rect ink = bounds.GetBoundsRect();
    mTextX = -ink.mX;
    mTextY = -ink.mY;
    // Centring has to be off, or DrawLabel would add its own shift to the ink offsets.
    mTopAligned = -1;
    mJustify = -1;
    Resize(mX, mY, ink.mWidth, ink.mHeight);
}

void SimpleLabelButton::MeasureText()
{
    if (mMultiLine) {
        Graphics g;
        g.SetFont(mFont.get());
        int widest = 0;
        // The large wrap width keeps ordinary lines whole, so the text breaks at its own newlines,
        // and widest receives the longest line.
        mTextHeight = g.MeasureWrappedHeight(10000, mText, mLineSpacing, &widest);
        mTextWidth = widest;
    } else {
        mTextWidth = mFont->StringWidth(mText);
        mTextHeight = mFont->GetHeight();
    }
}

void SimpleLabelButton::MouseEnter()
{
    ButtonWidget::MouseEnter();
    MarkDirty();
}

void SimpleLabelButton::MouseLeave()
{
    ButtonWidget::MouseLeave();
    MarkDirty();
}

void SimpleLabelButton::DrawButtonImage(Graphics* g, Image* image, const Rect& cell, int x, int y)
{
    if (!mBoxImage) {
        ButtonWidget::DrawButtonImage(g, image, cell, x, y);
        return;
    }
    // The button's normal image takes precedence over the one passed in for the current state; a
    // cell with a width selects the part of it to stretch.
    Image* source = mButtonImage ? mButtonImage : image;
    const Rect whole(0, 0, mWidth, mHeight);
    if (cell.mWidth != 0)
        g->DrawImageTiledBox(cell, whole, source);
    else
        g->DrawImageTiledBox(whole, source);
}

void SimpleLabelButton::Draw(Graphics* g)
{
    ButtonWidget::Draw(g); // the images only: the button part has no label of its own
    if (!mFont)
        return;
    // The order matters: a press with the pointer over the button comes first, then disabled, then
    // a running hover fade, and last the plain hovered or normal colour.
    if (mPressed && mHovered && !mDisabled) {
        g->Translate(mPressOffsetX, mPressOffsetY);
        DrawLabel(g, LabelPressed, -1, 0.0);
        // Undoes the shift so that the caller's origin is unchanged.
        g->Translate(-mPressOffsetX, -mPressOffsetY);
    } else if (mDisabled) {
        DrawLabel(g, LabelDisabled, -1, 0.0);
    } else if (mOverAlpha > 0.0) {
        DrawLabel(g, LabelNormal, LabelHovered, mOverAlpha);
    } else {
        DrawLabel(g, mHovered || mPressed ? LabelHovered : LabelNormal, -1, 0.0);
    }
}

// An alpha of 0 marks an unset entry, which falls back to the normal colour. Blending is per
// channel: 100 towards 200 at fraction 0.25 gives 125.
Color SimpleLabelButton::PickColor(const Color (&table)[4], int state, int target, double fraction)
{
    const int used = table[state].mAlpha == 0 ? LabelNormal : state;
    Color c = table[used];
    if (target < 0 || target == used)
        return c;
    // The blend target is taken as stored: no fallback for an unset one.
    const Color& to = table[target];
    auto mix = [fraction](int a, int b) {
        if (fraction >= 1.0)
            return b;
        if (fraction <= 0.0)
            return a;
        return std::clamp(static_cast<int>(a * (1.0 - fraction) + b * fraction), 0, 255);
    };
    return Color(mix(c.mRed, to.mRed), mix(c.mGreen, to.mGreen), mix(c.mBlue, to.mBlue), mix(c.mAlpha, to.mAlpha));
}

void SimpleLabelButton::DrawLabel(Graphics* g, int state, int target, double fraction)
{
    const Color color = PickColor(mTextColors, state, target, fraction);
    // Layer colours are stored in the font itself, so they must be set again for the current state
    // before each drawing.
    if (!mLayerName.IsEmpty())
        mFont->SetLayerColor(mLayerName.ToNarrow().c_str(), PickColor(mLayerColors, state, target, fraction));
    if (!mLayerMultName.IsEmpty())
        mFont->SetLayerColorMult(mLayerMultName.ToNarrow().c_str(),
                                 PickColor(mLayerMultColors, state, target, fraction));
    g->SetFont(mFont.get());
    g->SetColor(color);
    if (mMultiLine) {
        const int v = mTopAligned == 0 ? (mHeight - mTextHeight) / 2 : 0;
        g->DrawStringWrapped(Rect(mTextX, mTextY + v, mWidth, mHeight), mText, mLineSpacing, mJustify);
        return;
    }
    const int x = mJustify != 0 ? 0 : (mWidth - mTextWidth) / 2;
    const int ascent = mFont->GetAscent();
    // The result is a baseline: when centred, height 30, font height 16 and ascent 12 give 7 + 12
    // = 19. The underline offset is counted from this line too.
    const int y = mTopAligned != 0 ? ascent : (mHeight - mFont->GetHeight()) / 2 + ascent;
    g->DrawString(mText, x + mTextX, y + mTextY);
    if (mUnderlineHeight > 0)
        g->FillRect(x + mTextX, y + mTextY + mUnderlineOffset, mTextWidth, mUnderlineHeight);
}

} // namespace Kova
