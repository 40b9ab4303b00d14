/*
 * Ties an item's picture, rectangles and hit tests to its display type, while matching and cloning
 * go by its real type. Geometry starts from the display record's mOX and mOY, which place the
 * picture's corner relative to the position; point tests, centre distances and overlaps then build
 * on GetHitRect. Changing the type drops the cached outline first, because it was made from the
 * old picture. The drawing modes are globals shared by all items, so GetDrawRect switches one
 * through a scope that restores it.
 */
#include "game/items/Item.h"

#include "game/app/BuildSwitches.h"
#include "game/items/ItemCoords.h"
#include "game/items/ItemDatabase.h"
#include "game/items/ItemTypeUtils.h"
#include "KovaAppFramework/graphics/GraphicsUtil.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "OruLib/TextUtil.h"

#include <algorithm>

namespace Kova {

bool gDrawItemsGray = false;
bool gItemExactRect = false;
bool gDrawingItemOutline = false;
float gItemDrawScale = 1.2f;

namespace {

// Size of a picture; a picture that is not loaded counts as 0 x 0.
void PictureSize(Image* picture, int& w, int& h)
{
    w = picture ? picture->GetWidth() : 0;
    h = picture ? picture->GetHeight() : 0;
}

// Grows a span shorter than the minimum to the minimum, centred on it.
void GrowToMinimum(int& start, int& length, int minimum)
{
    if (length >= minimum)
        return;
    // Half the shortfall goes before the start: start 100, length 25 and minimum 40 give start 93
    // and length 40, with the odd pixel at the end.
    start -= (minimum - length) / 2;
    length = minimum;
}

// Sets a flag for a scope and puts the old value back.
class FlagScope
{
public:
    // The initialisers save the old value before the body overwrites it.
    FlagScope(bool& flag, bool value) : mFlag(flag), mSaved(flag) { mFlag = value; }
    ~FlagScope() { mFlag = mSaved; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& mFlag;
    bool mSaved;
};

} // namespace

Item::Item(ItemType type) : mDisplayType(type), mType(type) {}

Item::~Item()
{
    ClearCachedImage();
}

const ItemCoords& Item::DisplayCoords() const
{
    return GetItemCoords(mDisplayType);
}

void Item::SetType(ItemType type)
{
    ClearCachedImage();
    mType = type;
    mDisplayType = type;
}

bool Item::SetDisplayType(ItemType type)
{
    if (type == mDisplayType)
        return false;
    ClearCachedImage();
    mDisplayType = type;
    return true;
}

void Item::ClearCachedImage()
{
    // A named picture belongs to the resources; only made outlines are ours.
    if (mCachedImage && mCachedImage->mFilePath.empty())
        delete mCachedImage;
    mCachedImage = nullptr;
}

void Item::ReleaseCachedImage()
{
    ClearCachedImage();
}

void Item::InitEffects()
{
    // Bubbles already made are kept, so calling again does not restart the fizz; setting the steam
    // flag twice changes nothing.
    if (mBubbles)
        return;
    const ItemCoords& c = DisplayCoords();
    switch (mDisplayType)
    {
    case ITEM_SmallCola:
    case ITEM_SmallOrangeSoda:
    case ITEM_SmallLemonLimeSoda:
    case ITEM_SmallVanillaColaFloat:
        // The first two arguments start as picture pixels; taking off mOX and mOY makes them
        // relative to the item's position.
        mBubbles = new BubbleSystem(16 - c.mOX, 25 - c.mOY, 14, 24, 7, 2, 0.2f, 0.1f, 50, 50);
        break;
    case ITEM_LargeCola:
    case ITEM_LargeOrangeSoda:
    case ITEM_LargeLemonLimeSoda:
    case ITEM_LargeVanillaColaFloat:
        mBubbles = new BubbleSystem(8 - c.mOX, 20 - c.mOY, 20, 34, 10, 3, 0.2f, 0.1f, 50, 50);
        break;
    case ITEM_Coffee:
    case ITEM_HotChocolate:
    case ITEM_ChickenSoup:
    case ITEM_PotatoSoup:
    case ITEM_TomatoSoup: mSteaming = true; break;
    default: break;
    }
}

Rect Item::GetHitRect()
{
    int w = 0, h = 0;
    PictureSize(GetItemImage(mDisplayType), w, h);
    const Point origin = GetPictureOrigin();
    Rect r(origin.mX, origin.mY, w, h);
    if (gItemExactRect)
        return r;
    // Small pictures stay easy to hit: the minimum side is 40 pixels, or 80 on a small screen. A
    // picture that is not loaded still gets a square of that size.
    const int minimum = IsSmallScreen() ? 80 : 40;
    GrowToMinimum(r.mX, r.mWidth, minimum);
    GrowToMinimum(r.mY, r.mHeight, minimum);
    return r;
}

Rect Item::GetDrawRect()
{
    Rect r;
    {
        // GetHitRect is virtual, so the global flag also reaches an override. The block ends the
        // scope before the icon height is added.
        FlagScope exact(gItemExactRect, true);
        r = GetHitRect();
    }
    if (mPowerupCount > 0)
        r.mHeight += 30;
    return r;
}

Point Item::GetPictureOrigin()
{
    const ItemCoords& c = DisplayCoords();
    return Point(TruncPos(mX - float(c.mOX)), TruncPos(mY - float(c.mOY)));
}

bool Item::HitTestPixel(int x, int y)
{
    auto* picture = dynamic_cast<MemoryImage*>(GetItemImage(mDisplayType));
    const Point origin = GetPictureOrigin();
    const uint32_t argb = GetImagePixel(picture, x - origin.mX, y - origin.mY);
    // The top byte is the alpha: 32 counts as a miss, 33 as a hit.
    return (argb >> 24) > 0x20;
}

bool Item::ContainsPoint(int x, int y)
{
    const Rect r = GetHitRect();
    return x >= r.mX && x < r.mX + r.mWidth && y >= r.mY && y < r.mY + r.mHeight;
}

float Item::DistanceSquaredTo(const FPoint& p) const
{
    return (mX - p.mX) * (mX - p.mX) + (mY - p.mY) * (mY - p.mY);
}

int Item::DistanceSquaredFromCenter(int x, int y)
{
    const Rect r = GetHitRect();
    const float dx = float(r.mX + r.mWidth / 2 - x), dy = float(r.mY + r.mHeight / 2 - y);
    return TruncPos(dx * dx + dy * dy);
}

bool Item::OverlapsItem(Item& other, int margin)
{
    const Rect a = GetHitRect(), b = other.GetHitRect();
    // Both rectangles grow, so a gap below twice the margin counts as overlap. With margin 5, a
    // right edge at 100 and a left edge at 109 give 105 > 104, a hit; a left edge at 110 gives 105
    // > 105, a miss.
    const int left = std::max(a.mX - margin, b.mX - margin);
    const int right = std::min(a.mX + a.mWidth + margin, b.mX + b.mWidth + margin);
    const int top = std::max(a.mY - margin, b.mY - margin);
    const int bottom = std::min(a.mY + a.mHeight + margin, b.mY + b.mHeight + margin);
    return right > left && bottom > top;
}

float Item::DistanceSquaredBetween(const Item& other) const
{
    return DistanceSquaredTo(FPoint(other.mX, other.mY));
}

bool Item::IsSameKind(Item& other)
{
    return mType == other.mType || GetPrimaryType() == other.GetPrimaryType();
}

void Item::ClearHighlight()
{
    mBlinkCounter = 0;
    mHighlighted = false;
}

Item* Item::Clone()
{
    Item* copy = new Item(mType);
    CopyStateFrom(*this, *copy);
    return copy;
}

float Item::GetAngerDecMult()
{
    // Zero is a valid value of the item's own; only a negative one falls back to the record of the
    // real type.
    return mAngerDecMult >= 0 ? mAngerDecMult : GetItemCoords(mType).mAngerDecMult;
}

int Item::GetTopOffset()
{
    return DisplayCoords().mOY;
}

FPoint Item::GetAnchorPoint()
{
    // Read from the real type's record, so a changed display type does not move the anchor.
    const ItemCoords& c = GetItemCoords(mType);
    return FPoint(mX + float(c.mAnchorX), mY + float(c.mAnchorY));
}

int Item::GetPrice()
{
    // A price of 0 in the display type's record means it has none, and the real type's price
    // applies.
    const int price = DisplayCoords().mPrice;
    return price != 0 ? price : GetItemCoords(mType).mPrice;
}

bool Item::ContainsNamed(const std::string& name)
{
    return CompareNoCase(name.c_str(), mName.c_str()) == 0;
}

bool Item::Matches(Item& other)
{
    return other.mType == mType;
}

bool Item::SetDisplayName(const std::string& name, const std::string& onlyIfCurrent)
{
    // An empty onlyIfCurrent sets no condition. Past this test the name is stored even when it
    // selects the same display type, and the result is then false.
    if (!onlyIfCurrent.empty() && onlyIfCurrent != mDisplayName)
        return false;
    mDisplayName = name;
    return SetDisplayType(FindItemDisplayType(mDisplayName, mType));
}

} // namespace Kova
