#pragma once
// One food item: an ingredient, drink, side, cup or plate, and the base of
// every dish. It knows its type and the display type whose picture and
// coordinates record it uses; it draws itself with an outline highlight, a
// brightening pass, fizz or steam and power-up icons, answers hit tests by rectangle
// and by pixel, and runs one timer per power-up kind.

#include "game/app/GameQueries.h"
#include "game/board/BubbleSystem.h"
#include "game/items/Element.h"
#include "game/items/ItemTypes.h"

#include <array>
#include <cstdint>
#include <string>

namespace Kova {

class Image;
class ItemCoords;

// While set, items draw the grey copies of their pictures.
extern bool gDrawItemsGray;
// While set, GetHitRect gives the exact picture rectangle.
extern bool gItemExactRect;
// Set while an item is drawn into the picture its outline is made from.
extern bool gDrawingItemOutline;
// Scale passed to the scaled-drawing hooks on small screens.
extern float gItemDrawScale;

// Truncation toward zero, as the items turn their float positions into pixels.
inline int TruncPos(float value) { return int(value); }

// Colour passed when outlines are made (outlines are white; they are tinted when drawn).
constexpr uint32_t GetHighlightColor() { return 0x00FF00; }
// Outline thickness, and the offset up and left at which outlines are drawn.
constexpr int GetHighlightWidth() { return 4; }

class Item : public Element
{
public:
    // An item of the type, shown as itself.
    explicit Item(ItemType type);
    ~Item() override;
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    // Element.
    void Draw(Graphics& g) override;
    void Update() override;
    FPoint GetPosition() const override { return FPoint(mX, mY); }
    Rect GetRect() override { return GetDrawRect(); }
    void SetPosition(float x, float y) override { SetXY(x, y); }

    // Makes the outline picture once; always true.
    virtual bool CreateHighlightImage();
    virtual void LayoutParts() {}
    // Same type, else same primary type.
    virtual bool IsSameKind(Item& other);
    // The picture's pixel under (x, y) is more than faintly opaque.
    virtual bool HitTestPixel(int x, int y);
    virtual void ClearHighlight();
    // (x, y) lies in the hit rectangle.
    virtual bool ContainsPoint(int x, int y);
    virtual void RefreshLayout() {}
    // The hit rectangle in translucent green with a black centre mark.
    virtual void DrawDebugBounds(Graphics& g);
    // The container picture in front of the item, when its type has one.
    virtual void DrawFrontLayer(Graphics& g);
    // A new item of the type with this one's state (reference count 0).
    virtual Item* Clone();
    virtual void ReleaseCachedImage();
    virtual float GetAngerDecMult();
    virtual int GetPrimaryType() { return mType; }
    // The picture's rectangle, grown to at least 40 x 40 around it.
    virtual Rect GetHitRect();
    // How far the picture reaches above the position.
    virtual int GetTopOffset();
    virtual FPoint GetAnchorPoint();
    virtual int GetPrice();
    // The order generator's name matches, ignoring case.
    virtual bool ContainsNamed(const std::string& name);
    virtual bool IsComplex() { return false; }
    // Types only: display type, power-ups and flags play no part.
    virtual bool Matches(Item& other);
    virtual bool IsHighlighted() { return mHighlighted; }
    // May go on the conveyor belt or into the trash can.
    virtual bool CanPlaceOnBelt() { return true; }
    // Sets the display name and the display type it selects; with a non-empty
    // onlyIfCurrent that differs from the current name, nothing. True when
    // the display type changed.
    virtual bool SetDisplayName(const std::string& name, const std::string& onlyIfCurrent);

    void SetXY(float x, float y)
    {
        mX = x;
        mY = y;
    }
    // New type and display type; the outline is dropped.
    void SetType(ItemType type);
    // False when unchanged; otherwise drops the outline and sets it.
    bool SetDisplayType(ItemType type);
    // Drops the outline picture (deleting it unless it is a named picture).
    void ClearCachedImage();
    // Once per item: sodas and floats get their fizz, hot drinks and soups their steam.
    void InitEffects();
    void StartBlink() { mBlinkCounter = 100; }
    bool IsHighlightedOrBrightened() const { return mBrightened || mHighlighted; }
    // The exact hit rectangle, 30 pixels taller while power-ups run.
    Rect GetDrawRect();
    // The picture's top-left corner.
    Point GetPictureOrigin();
    float DistanceSquaredTo(const FPoint& p) const;
    int DistanceSquaredFromCenter(int x, int y);
    // Both hit rectangles grown by the margin overlap with a positive area.
    bool OverlapsItem(Item& other, int margin);
    void AddPowerup(int kind, int ticks);
    void ClearPowerup(int kind);
    void CopyPowerupTimers(const Item& other);
    void AddPowerupsFrom(const Item& other);
    // The state a clone carries over, from source to target.
    static void CopyStateFrom(const Item& source, Item& target);
    // The fizz bubbles and the steam.
    void DrawEffects(Graphics& g);
    void DrawPowerups(Graphics& g);
    void DrawPowerupIcons(Graphics& g, int x, int y);
    // The container picture behind the item; false when its type has none.
    bool DrawBackLayer(Graphics& g);
    // A picture placed like the item's own, moved by (dx, dy).
    void DrawAttachedImage(Graphics& g, Image* picture, int dx, int dy);
    // An item in flight: always outlined, never brightened.
    void DrawFlying(Graphics& g);
    void DrawPlatformScaled(Graphics& g);
    void ClearPowerups();
    float DistanceSquaredBetween(const Item& other) const;

    float mAngerDecMult = -1.0f;  // below 0 the type's value applies
    int32_t mOwnerTag = -1;       // kept by the item's current holder
    std::string mName;            // name given by the order generator
    ItemType mDisplayType;        // type whose picture and record are used
    int32_t mBlinkCounter = 0;    // ticks left of the red blink
    bool mHighlighted = false;    // red outline, brightened
    bool mBrightened = false;     // green outline, brightened
    bool mIsPart = false;         // part of a dish: no outline, icons or blink of its own
    bool mSecondary = false;      // set by the order generator
    int32_t mPowerupCount = 0;    // running power-up timers
    Image* mCachedImage = nullptr; // the outline picture
    std::string mDisplayName;
    int32_t mIconBlink = 0;       // ticks left of the icon-row blink
    int32_t mIconOffsetX = 0;     // offset of the icon row from the position
    int32_t mIconOffsetY = 0;
    std::array<int32_t, POWERUP_KIND_COUNT> mPowerupTimers{}; // ticks left per kind
    int32_t mTrashFalling = 0;    // motion state of the trash can
    ItemType mType;               // what the item is
    int32_t mTickCounter = 0;     // ticks since the item was made
    float mVelX = 0;              // velocity used by the trash can
    float mVelY = 0;
    float mX = 0;                 // position; relative to the dish for a part
    float mY = 0;
    bool mAllowGroup = true;      // order flags copied by the order generator
    bool mAllowRearrange = true;
    bool mEffectsOn = true;       // draw bubbles and steam
    bool mIconsOn = true;         // draw the power-up icons
    bool mSteaming = false;
    RefHandle<BubbleSystem> mBubbles; // fizz of a soda, relative to the position
    int32_t mLayer = 0;           // drawing layer inside a dish
    bool mBeingPoured = false;
    int32_t mPruneCategory = -1;

protected:
    // Draws the item into a new picture and makes the outline from it.
    void RenderHighlightImage();
    const ItemCoords& DisplayCoords() const;
};

} // namespace Kova
