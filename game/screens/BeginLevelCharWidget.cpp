/*
 * Draws one customer type as a small box in two passes, the frame when the screen asks and the
 * portrait in the widget's own Draw, and hands a click back to the screen.
 */
#include "game/screens/BeginLevelCharWidget.h"

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "game/resources/ResourceIds.h"
#include "game/screens/BeginLevelScreen.h"

namespace Kova {

BeginLevelCharWidget::BeginLevelCharWidget(BeginLevelScreen* screen, int type) : mScreen(screen), mType(type)
{
    mWidth = kWidth;
    mHeight = kHeight;
    mClip = false;
    mHandCursor = true;
}

void BeginLevelCharWidget::DrawFrame(Graphics* g) const
{
    if (Image* box = IMAGE_LS_CHARBOX_SMALL)
        g->DrawImageTiledBox(Rect(-kFrameOutset, -kFrameOutset, mWidth + 2 * kFrameOutset, mHeight + 2 * kFrameOutset),
                             box);
}

void BeginLevelCharWidget::Draw(Graphics* g)
{
    if (Image* portraits = IMAGE_CUSTOMERS_SMALL; portraits && mType >= 0 && mType < portraits->GetCellCount()) {
        const Rect cell = portraits->GetCellRect(mType);
        // The picture is centred and ends one pixel above the box's lower edge.
        g->DrawImage(portraits, (mWidth - cell.mWidth) / 2, mHeight - 1 - cell.mHeight, cell);
    }
    if (Image* mark = IMAGE_LS_NEW_SMALL; mark && mIsNew)
        g->DrawImage(mark, 2, mHeight - mark->GetHeight() - 2);
}

void BeginLevelCharWidget::MouseDown(int /*x*/, int /*y*/, int /*clickCount*/)
{
    // Must stay the last statement: a Ctrl click in cheat mode makes the screen rebuild its boxes,
    // which deletes this one.
    if (mScreen)
        mScreen->SelectCharacter(this);
}

} // namespace Kova
