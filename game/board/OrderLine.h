#pragma once
// One line of a customer's order: a prototype item with how many the customer
// wants and how many were served, plus the served items still flying into
// the order bubble.

#include "game/items/Item.h"
#include "OruLib/RefCount.h"

#include <list>

namespace Kova {

/// A served item flying from where it was served into the order bubble.
struct FlyingPiece
{
    RefHandle<Item> mItem;
    float mFromX = 0;
    float mFromY = 0;
    float mToX = 0; ///< relative to the customer
    float mToY = 0;
    int mTimer = 10;
};

struct OrderLine
{
    /// Open: not every unit is served or reserved for the robot.
    bool IsOpen() const { return mServed != mWanted - mReserved; }
    /// Every wanted unit is served.
    bool IsFilled() const { return mServed == mWanted; }

    int mWanted = 1;
    int mServed = 0;
    int mReserved = 0; ///< 0 or 1: one more unit is reserved for the tip-meter robot
    RefHandle<Item> mItem;
    std::list<FlyingPiece> mFlying;
    bool mShown = true;
    bool mSeparate = false; ///< drawn in the thought bubble (the dog's bag)
    bool mRequired = true;  ///< must be served for the order to be complete
    int mHideTimer = 0;     ///< above 0: counts down and hides the line at 0
    float mScale = 1.0f;    ///< drawn scaled about the item's position, so that the order fits its bubble
};

} // namespace Kova
