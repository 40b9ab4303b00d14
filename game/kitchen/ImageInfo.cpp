/*
 * Places a strip of cels on the screen and picks which cel to show, by index, by fraction or by
 * the progress of a timed fill. The progress drawing asks ProgressCel for an index and hands it to
 * DrawCel, which ignores indexes outside the strip, so -1 serves as "draw nothing". The rectangle
 * methods let an owner gather the bounds of several parts.
 */
#include "game/kitchen/ImageInfo.h"

#include "game/app/GameGlobals.h"
#include "OruLib/Tween.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"

#include <algorithm>

namespace Kova {

ImageInfo::ImageInfo(Image* image, int x, int y, int cels, int loopFirst, int loopEnd, bool showWhenIdle)
    : mShowWhenIdle(showWhenIdle), mImage(image), mX(x), mY(y)
{
    // The count goes first because SetLoop uses it when the loop's end is -1. A later SetCelCount
    // does not move a loop already set.
    SetCelCount(cels);
    SetLoop(loopFirst, loopEnd);
}

void ImageInfo::SetCelCount(int cels)
{
    mCelCount = cels;
    // The grid belongs to the picture, so parts that share a picture also share this change.
    if (!mImage || cels < 1)
        return;
    // The strip runs down the rows when the picture already says so, else across.
    if (mImage->mNumRows > 1)
        mImage->mNumRows = cels;
    else
        mImage->mNumCols = cels;
}

void ImageInfo::SetLoop(int first, int end)
{
    if (first == -1) {
        mLoopFirst = mLoopEnd = -1;
        return;
    }
    if (end == -1)
        end = mCelCount;
    // An empty loop is refused, which keeps the span that ProgressCel divides by above zero.
    if (first >= end) {
        mLoopFirst = mLoopEnd = -1;
        return;
    }
    mLoopFirst = first;
    mLoopEnd = end;
}

void ImageInfo::Draw(Graphics& g) const
{
    if (!mImage)
        return;
    if (mCelCount < 2)
        g.DrawImage(mImage, mX, mY);
    else
        DrawCel(g, 0);
}

void ImageInfo::DrawCel(Graphics& g, int cel) const
{
    if (mImage && cel >= 0 && cel < mCelCount)
        g.DrawImageCell(mImage, mX, mY, cel);
}

void ImageInfo::DrawCelWrapped(Graphics& g, int n) const
{
    // The second modulo brings negative numbers into range: with 8 cels, -1 becomes 7.
    if (mCelCount > 0)
        DrawCel(g, ((n % mCelCount) + mCelCount) % mCelCount);
}

void ImageInfo::DrawFraction(Graphics& g, float f) const
{
    DrawCel(g, std::min(int(float(mCelCount) * f), mCelCount - 1));
}

void ImageInfo::DrawPart(Graphics& g, const Rect& part) const
{
    if (mImage)
        g.DrawImage(mImage, mX, mY, part);
}

int ImageInfo::ProgressCel(int t, int total) const
{
    // A fill too short for a pour (a boosted condiment lasts 10 ticks, so its
    // pour length comes out negative) shows nothing rather than dividing by it.
    if (total <= 0 || mCelCount < 1)
        return -1;
    if (mLoopFirst < 0 || total < mCelCount) {
        if (mLeadTicks > 0) {
            total -= mLeadTicks;
            if (t >= total || total <= 0)
                return -1;
        }
        // Spreads the strip evenly: 8 cels over 40 ticks show cel 12 * 8 / 40 = 2 at tick 12.
        if (!mReverse)
            return t * mCelCount / total;
        // Runs at mSpeed and is timed to reach the last cel at t == total. With 10 cels, speed 60
        // and 50 ticks, tick 40 gives k = 24 - 30 = -6 and cel 3, while tick 30 is still too early
        // and shows nothing.
        const int k = t * mSpeed / 100 - total * mSpeed / 100;
        if (mCelCount + k < 1)
            return -1;
        const int cel = mCelCount - 1 + k;
        return cel >= mCelCount ? -1 : cel;
    }
    const int cel = t * mSpeed / 100;
    if (cel < mLoopFirst)
        return cel;
    const int whole = total * mSpeed / 100;
    const int remaining = whole - cel;
    const int tail = mCelCount - mLoopEnd;
    if (tail < remaining) {
        // Stretch the loop so that it runs a whole number of times and ends
        // exactly where the outro must begin.
        const int span = mLoopEnd - mLoopFirst;
        // m is the number of steps left for the loop, above zero here, and is rounded up to whole
        // turns. With 10 cels, loop [3, 7) and whole = 33, m is 27 and the target 28, seven turns
        // of four cels.
        const int m = (whole - mLoopFirst) - tail;
        const int limit = span - 1 + m;
        return TweenInt(cel - mLoopFirst, 0, limit - limit % span, m) % span + mLoopFirst;
    }
    // The outro counts back from the end and holds the last cel afterwards. A short fill can skip
    // the loop: with the same strip at speed 60 and 10 ticks, tick 5 goes straight to cel 7.
    return std::clamp(mCelCount - remaining, 0, mCelCount - 1);
}

void ImageInfo::DrawProgress(Graphics& g, int t, int total) const
{
    const int cel = ProgressCel(t, total);
    if (cel >= 0)
        DrawCel(g, cel);
}

Rect ImageInfo::GetRect() const
{
    if (!mImage)
        return Rect(0, 0, -1, 0);
    Rect r = mCelCount < 2 ? Rect(0, 0, mImage->GetWidth(), mImage->GetHeight()) : mImage->GetCellRect(0);
    return Rect(mX, mY, r.mWidth, r.mHeight);
}

void ImageInfo::AddToRect(Rect& rect) const
{
    const Rect mine = GetRect();
    if (mine.mWidth < 0)
        return;
    // A negative width marks a rectangle that holds nothing yet, so its corner must not enter the
    // union.
    if (rect.mWidth < 0) {
        rect = mine;
        return;
    }
    const int left = std::min(rect.mX, mine.mX), top = std::min(rect.mY, mine.mY);
    const int right = std::max(rect.mX + rect.mWidth, mine.mX + mine.mWidth);
    const int bottom = std::max(rect.mY + rect.mHeight, mine.mY + mine.mHeight);
    rect = Rect(left, top, right - left, bottom - top);
}

void DrawShadowAnim(Graphics& g, const ImageInfo& info)
{
    if (!gShadowsOn || !info.mImage)
        return;
    const Color savedColor = g.GetColor();
    const bool savedTint = g.GetTintImages();
    g.SetTintImages(true);
    g.SetColor(gShadowColor);
    info.Draw(g);
    g.SetTintImages(savedTint);
    g.SetColor(savedColor);
}

} // namespace Kova
