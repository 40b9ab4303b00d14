/*
 * Paints a button from cells of one component image according to its state, then lays the icon and
 * label over it. Draw chooses the path: without an image everything goes to ButtonWidget, with a
 * normal cell set DrawCellBackground picks the cell, and otherwise the whole image fills the box.
 * The pressed offset is added before the label in both image paths and taken off at the end, so
 * later drawing is not shifted.
 */
#include "KovaAppFramework/widgets/dialogs/DialogButton.h"

#include "KovaAppFramework/graphics/Graphics.h"

namespace Kova {

DialogButton::DialogButton(Image* componentImage, int id, ButtonListener* listener)
    : ButtonWidget(id, listener), mComponentImage(componentImage)
{
    mPressOffsetX = 1;
    mPressOffsetY = 1;
    mHandCursor = true;
    // Six colours of three numbers fill indices 0 to 5. DialogLabelColor also looks at 6 for a
    // held button and 7 for a disabled one, which this table does not supply.
    static const int kColors[] = {255, 255, 255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 132, 132, 132, 212, 212, 212};
    SetColors(kColors, 6);
}

void DialogButton::DrawCellBackground(Graphics* g, const Rect& dest, bool down)
{
    Image* image = mComponentImage;
    // A disabled button without a usable disabled cell falls through to the states below.
    if (mDisabled && mDisabledRect.mWidth > 0 && mDisabledRect.mHeight > 0) {
        g->DrawImageTiledBox(mDisabledRect, dest, image);
    } else if (down) {
        g->DrawImageTiledBox(mDownRect, dest, image);
    } else if (mOverAlpha > 0.0) {
        // At mOverAlpha 0.25 the over cell gets alpha 63; the normal cell beneath gets 191 if
        // mFadeOutNormal is set.
        if (mOverAlpha < 1.0) {
            g->SetTintImages(mFadeOutNormal);
            g->SetColor(Color(255, 255, 255, static_cast<int>((1.0 - mOverAlpha) * 255)));
        }
        g->DrawImageTiledBox(mNormalRect, dest, image);
        g->SetTintImages(true);
        g->SetColor(Color(255, 255, 255, static_cast<int>(mOverAlpha * 255)));
        g->DrawImageTiledBox(mOverRect, dest, image);
        g->SetTintImages(false);
    } else {
        g->DrawImageTiledBox(mHovered || mPressed ? mOverRect : mNormalRect, dest, image);
    }
}

Color DialogButton::DialogLabelColor(bool down)
{
    if (down && HasColor(6))
        return GetColor(6);
    if (mHovered)
        return GetColor(1);
    if (mDisabled && mColors.size() >= 8)
        return GetColor(7);
    return GetColor(0);
}

void DialogButton::DrawLabel(Graphics* g)
{
    const int w = mFont->StringWidth(mLabel);
    const int a = mFont->GetAscent();
    int x = mLabelJustify == 1 ? mWidth - w : mLabelJustify == 0 ? (mWidth - w) / 2 + mTextOffsetX : mTextOffsetX;
    // With height 30, ascent 12 and no padding or offset, the baseline is (30 + 12 - 2 - 1) / 2 =
    // 19.
    const int y = (mHeight + a - mFont->GetAscentPadding() + a / -6 - 1) / 2 + mTextOffsetY;
    if (mIcon) {
        const int iw = mIcon->GetWidth();
        x += (iw - mIconAdjustX) / 2;
        g->DrawImage(mIcon, x - iw + mIconAdjustX, y - mIcon->GetHeight() + mIconAdjustY);
    }
    g->SetFont(mFont.get());
    g->DrawString(mLabel, x, y);
}

void DialogButton::Draw(Graphics* g)
{
    if (mNoDraw)
        return;
    if (!mComponentImage) {
        ButtonWidget::Draw(g);
        return;
    }
    EnsureFont(12, true);
    const bool down = IsButtonDown();
    const Rect dest = mDrawRect.mWidth != 0 ? mDrawRect : Rect(0, 0, mWidth, mHeight);
    if (mNormalRect.mWidth != 0) {
        DrawCellBackground(g, dest, down);
        if (down)
            g->Translate(mPressOffsetX, mPressOffsetY);
    } else {
        if (down)
            g->Translate(mPressOffsetX, mPressOffsetY);
        g->DrawImageTiledBox(dest, mComponentImage);
    }
    if (mFont) {
        g->SetColor(DialogLabelColor(down));
        DrawLabel(g);
    }
    if (down)
        g->Translate(-mPressOffsetX, -mPressOffsetY);
}

} // namespace Kova
