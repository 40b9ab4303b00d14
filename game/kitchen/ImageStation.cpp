/*
 * Redraws a counter picture on demand: MarkPictureForRedraw raises mRedraw, and the next Draw
 * repaints the dirty part or the whole picture, then flags the back layer of the machine on top,
 * which the fresh picture has just painted over.
 */
#include "game/kitchen/ImageStation.h"

#include "game/kitchen/FillingStation.h"
#include "game/resources/ResourceIds.h"

namespace Kova {

void ImageStation::Draw(Graphics& g)
{
    // Without a picture mRedraw stays set, so the request is not lost.
    if (!mRedraw || !mPicture)
        return;
    mRedraw = false;
    if (mDirtyRect.mWidth > 0)
        mPicture->DrawPart(g, mDirtyRect);
    else
        mPicture->Draw(g);
    if (mForegroundOwner)
        mForegroundOwner->mBackLayerRedraw = true;
}

void ImageStation::DrawBackLayer(Graphics& g)
{
    if (mShadow)
        mShadow->Draw(g);
    if (mPicture)
        mPicture->Draw(g);
}

void ImageStation::ApplyMoveDelta()
{
    if (mPicture)
        mPicture->MoveBy(mMoveDX, mMoveDY);
    if (mShadow)
        mShadow->MoveBy(mMoveDX, mMoveDY);
}

ImageStation* MakeFudgeBase()
{
    auto* station = new ImageStation;
    station->mPicture = new ImageInfo(IMAGE_SHAKEANDHOTFUDGEBASE, 626, 208, 1, -1, -1, false);
    station->mShadow = new ImageInfo(IMAGE_TOPPINGSTATION_SHADOW, 624, 343, 1, -1, -1, false);
    // Home, last and current position start equal, at the picture's own coordinates.
    station->mHomeX = station->mLastX = 626;
    station->mHomeY = station->mLastY = 208;
    station->mX = 626;
    station->mY = 208;
    return station;
}

void MarkPictureForRedraw(Station* station)
{
    if (auto* picture = dynamic_cast<ImageStation*>(station))
        picture->mRedraw = true;
}

} // namespace Kova
