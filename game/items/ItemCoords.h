#pragma once
// Geometry and game properties of one item type, as read from
// "levels/Coords.xml": where the picture sits, where the type goes inside a
// dish, how it stacks, where its icons go, its price and its flags.

#include <cstdint>
#include <string>
#include <vector>

namespace Kova {

// Marks a coordinate that the file did not give.
inline constexpr int32_t COORD_UNSET = -1000;

// The geometry of one part of a dish.
class SubItemCoords
{
public:
    SubItemCoords() { Reset(); }

    // Every field back to its default (the id included).
    void Reset();

    int32_t mAbsX;    // fixed x inside the dish, COORD_UNSET when not given
    int32_t mAbsY;    // fixed y inside the dish
    int32_t mHeight;  // height the part adds when parts are stacked
    std::string mId;  // name under which a dish asks for this sub-item
    int32_t mAdjustX; // shift of the part inside the dish
    int32_t mAdjustY;
    int32_t mLayer;   // drawing layer inside the dish
};

// One type's record: its own geometry followed by the per-type fields.
class ItemCoords : public SubItemCoords
{
public:
    ItemCoords() { Reset(); }

    // Every field to its default and no sub-items.
    void Reset();
    // The first sub-item whose id matches ignoring case. None: null when
    // nullIfMissing, else this record's own geometry.
    const SubItemCoords* FindSubItem(const std::string& id, bool nullIfMissing = false) const;

    bool mAllowPowerup;      // the belt may put a power-up on this type
    bool mAllowRightClick;   // a right click may send it to its station
    float mAngerDecMult;     // anger-decrease multiplier of an item without its own
    int32_t mAvailPri;       // priority in the belt's list of missing items
    char mBadge;             // the size badge painted in the picture: 'S', 'L' or 0 for none
    int32_t mBadgeX;         // the badge's centre in the picture's pixels
    int32_t mBadgeY;
    int32_t mBadgeSize;      // its width in the picture's pixels
    int32_t mBrightness;     // grey level of the highlight's additive pass
    int32_t mCondimentX;     // stored, unused
    int32_t mCondimentY;     // stored, unused
    int32_t mCondimentIconX; // centre x of the condiment icon row, from the dish
    int32_t mCondimentIconY; // y of that row (icons stand 8 pixels higher)
    bool mConveyor;          // the belt can bring this type
    int32_t mDupExtraHeight; // stored, unused
    int32_t mAnchorX;        // anchor offset from the position, after the anchor pass
    int32_t mAnchorY;
    bool mIcon;              // an icon on a dish, not a real part
    int32_t mIdX;            // offset from the part below in the toaster's load
    int32_t mIdY;
    int32_t mMaskDX;         // offset of the back and front container pictures
    int32_t mMaskDY;
    int32_t mOX;             // the picture's left edge lies at x - mOX
    int32_t mOY;             // the picture's top edge lies at y - mOY
    int32_t mPUX;            // centre x of the power-up icon row, from x
    int32_t mPUY;            // y of that row, from y
    int32_t mPrice;
    std::vector<SubItemCoords> mSubItems; // in the order read
};

} // namespace Kova
