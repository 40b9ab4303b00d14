// Item drawing: outline, picture, brightening pass, steam, power-up icons,
// container layers, flight and the debug bounds.

#include "game/items/Item.h"

#include "game/app/BuildSwitches.h"
#include "game/app/DerivedImages.h"
#include "game/app/DrawUtils.h"
#include "game/items/ItemCoords.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemTypeUtils.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"

namespace Kova {

namespace {

// Icons of the power-up row stand this far apart.
constexpr int kPowerupIconSpacing = 16;
// An icon flashes during the last ticks of its power-up.
constexpr int kPowerupFlashTicks = 300;

} // namespace

// Draws back to front: outline, picture, brightening, bubbles and steam, then the power-up icons.
// A part gets no outline and no icons of its own.
void Item::Draw(Graphics& g)
{
    if (mDisplayType == ITEM_TYPE_NONE)
        return;
    Image* picture = GetItemGrayImage(mDisplayType, gDrawItemsGray);
    const bool brighten = IsHighlightedOrBrightened();
    if (brighten && !mIsPart && CreateHighlightImage())
    {
        const Rect r = GetDrawRect();
        DrawImageHighlight(g, mCachedImage, r.mX, r.mY, GetHighlightWidth(), mHighlighted, 255);
    }
    const Point origin = GetPictureOrigin();
    if (picture)
        g.DrawImage(picture, origin.mX, origin.mY);
    if (brighten)
        DrawImageAdditive(g, picture, origin.mX, origin.mY, DisplayCoords().mBrightness);
    if (mEffectsOn)
        DrawEffects(g);
    if (!mIsPart)
        DrawPowerups(g);
}

bool Item::CreateHighlightImage()
{
    if (mCachedImage)
        return true;
    // Without power-ups, a type up to ITEM_TomatoSoup (152) is outlined straight from its one
    // picture. Other items are first drawn whole into an image, so that the outline follows their
    // icons and layers too.
    if (mPowerupCount == 0 && mDisplayType <= ITEM_TomatoSoup)
    {
        mCachedImage = CreateOutlineImage(GetItemImage(mDisplayType), Color(GetHighlightColor()),
                                          GetHighlightWidth(), nullptr)
                           .release();
        return true;
    }
    RenderHighlightImage();
    return true;
}

// Draws the item once into an off-screen image and outlines the result. The position and both
// flags are changed for this and put back at the end, so a return in between would leave the item
// displaced and unlit.
void Item::RenderHighlightImage()
{
    if (mCachedImage)
        return;
    const bool highlighted = mHighlighted, brightened = mBrightened;
    const float x = mX, y = mY;
    SetXY(0, 0);
    // With the flags up, the nested Draw would ask for the outline, find none cached and come back
    // here without end.
    mHighlighted = mBrightened = false;
    const Rect r = GetDrawRect();
    if (r.mWidth > 0 && r.mHeight > 0)
    {
        MemoryImage picture;
        picture.Create(r.mWidth, r.mHeight);
        picture.SetTransparencyFlags(true, true);
        Graphics pictureGraphics(&picture);
        // Shifts the item so that its bounds start at the image's corner: if r starts at (-20,
        // -30), the item goes to (20, 30).
        SetXY(float(-r.mX), float(-r.mY));
        gDrawingItemOutline = true;
        Draw(pictureGraphics);
        gDrawingItemOutline = false;
        mCachedImage =
            CreateOutlineImage(&picture, Color(GetHighlightColor()), GetHighlightWidth(), nullptr).release();
    }
    SetXY(x, y);
    mHighlighted = highlighted;
    mBrightened = brightened;
}

void Item::DrawEffects(Graphics& g)
{
    if (mBubbles)
    {
        // The bubbles are drawn relative to the item, so the origin is moved and then moved back;
        // the steam below adds mX and mY itself.
        g.Translate(TruncPos(mX), TruncPos(mY));
        mBubbles->Draw(g);
        g.Translate(TruncPos(-mX), TruncPos(-mY));
    }
    if (!mSteaming)
        return;
    Image* steam = IMAGE_FOOD_STEAM;
    if (!steam || steam->mNumRows <= 0)
        return;
    // One row per 6 ticks: with 4 rows, tick 26 gives 26 / 6 = 4 and so row 0. The test above
    // keeps the divisor from being 0.
    const Rect c = steam->GetCellRect((mTickCounter / 6) % steam->mNumRows);
    g.DrawImage(steam, TruncPos(mX - float(c.mWidth / 2)), TruncPos(mY - float(GetTopOffset() + c.mHeight - 12)), c);
}

void Item::DrawPowerups(Graphics& g)
{
    if (mPowerupCount > 0 && mIconsOn)
        DrawPowerupIcons(g, TruncPos(float(mIconOffsetX) + mX), TruncPos(float(mIconOffsetY) + mY));
}

void Item::DrawPowerupIcons(Graphics& g, int x, int y)
{
    if (mPowerupCount <= 0)
        return;
    // Hides the whole row in alternate spans of 20 ticks: at 45 the quotient is 2 and nothing is
    // drawn, at 30 it is 1 and the icons show.
    if (mIconBlink > 0 && (mIconBlink / 20) % 2 == 0)
        return;
    const ItemCoords& c = DisplayCoords();
    // Centres the row: three icons take 48 pixels, so it starts 24 to the left of x + mPUX.
    int x0 = x + c.mPUX - (mPowerupCount * kPowerupIconSpacing) / 2;
    const int y0 = y + c.mPUY;
    for (int kind = 0; kind < POWERUP_KIND_COUNT; ++kind)
    {
        const int t = mPowerupTimers[size_t(kind)];
        if (t <= 0)
            continue;
        // Near its end an icon is out while t / 20 is odd, as at t = 30, and back at t = 10. Its
        // slot is still used up, so the icons after it do not jump.
        if (t <= kPowerupFlashTicks && (t / 20) % 2 == 1)
        {
            x0 += kPowerupIconSpacing;
            continue;
        }
        Image* icon = ResourceIds::GetImageById(IsPowerupOffInMode(kind) ? IMAGE_POWERUP_MONEY_ID
                                                                         : IMAGE_POWERUP_COOKIE_ID + kind);
        if (icon)
        {
            // t counts down, so the frames run from high to low: with four columns, t = 50 gives
            // frame 2 and t = 39 frame 1. The max keeps the divisor above 0.
            const int frame = icon->mNumCols >= 2 ? (t / 20) % icon->mNumCols
                                                  : (t / 4) % std::max(icon->mNumRows, 1);
            DrawImageCelWithGlow(g, icon, x0, y0, icon->GetCellRect(frame), 160, IsHighlightedOrBrightened());
        }
        x0 += kPowerupIconSpacing;
    }
}

// False tells the caller that the type has no back picture. DrawFrontLayer uses the same offsets,
// which keeps the two layers aligned.
bool Item::DrawBackLayer(Graphics& g)
{
    Image* back = GetContainerBackImage(mDisplayType);
    if (!back)
        return false;
    const ItemCoords& c = DisplayCoords();
    g.DrawImage(back, TruncPos(mX - float(c.mOX - c.mMaskDX)), TruncPos(mY - float(c.mOY - c.mMaskDY)));
    return true;
}

void Item::DrawFrontLayer(Graphics& g)
{
    Image* front = GetContainerFrontImage(mDisplayType);
    if (!front)
        return;
    const ItemCoords& c = DisplayCoords();
    g.DrawImage(front, TruncPos(mX - float(c.mOX - c.mMaskDX)), TruncPos(mY - float(c.mOY - c.mMaskDY)));
}

// dx and dy count from (mX - mOX, mY - mOY), without the mask shift that the container layers add.
void Item::DrawAttachedImage(Graphics& g, Image* picture, int dx, int dy)
{
    if (!picture)
        return;
    const ItemCoords& c = DisplayCoords();
    g.DrawImage(picture, TruncPos(float(dx) + mX - float(c.mOX)), TruncPos(float(dy) + mY - float(c.mOY)));
}

// Draws the outline even for an item that is not highlighted. Both flags are then lowered so that
// Draw adds neither a second outline nor the brightening; mHighlighted comes back afterwards,
// mBrightened stays false.
void Item::DrawFlying(Graphics& g)
{
    if (IsSmallScreen())
        BeginScaledDrawHook(mX, mY, gItemDrawScale);
    if (CreateHighlightImage())
    {
        const Rect r = GetDrawRect();
        DrawImageHighlight(g, mCachedImage, r.mX, r.mY, GetHighlightWidth(), mHighlighted, 255);
    }
    const bool highlighted = mHighlighted;
    mBrightened = false;
    mHighlighted = false;
    Draw(g);
    mHighlighted = highlighted;
    if (IsSmallScreen())
        EndScaledDrawHook();
}

void Item::DrawPlatformScaled(Graphics& g)
{
    if (!IsSmallScreen())
    {
        Draw(g);
        return;
    }
    BeginScaledDrawHook(mX, mY, gItemDrawScale);
    Draw(g);
    EndScaledDrawHook();
}

void Item::DrawDebugBounds(Graphics& g)
{
    const Rect r = GetHitRect();
    g.SetColor(Color(0x00FF00u, 96));
    g.FillRect(r);
    g.SetColor(Color(0, 0, 0));
    // Marks the centre with a 3 by 3 dot: a width of 40 from 10 gives 10 + 20 - 1 = 29, so it
    // covers 29 to 31.
    g.FillRect(r.mX + r.mWidth / 2 - 1, r.mY + r.mHeight / 2 - 1, 3, 3);
}

} // namespace Kova
