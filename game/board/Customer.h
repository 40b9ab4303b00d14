#pragma once
// Stand-in of a seated customer: the fields and calls the board relies on,
// acting as an absent station (it accepts nothing, orders nothing, never
// leaves) until the customers are written.

#include "game/app/StandIn.h"
#include "game/board/Station.h"

namespace Kova {

class Board;

class Customer : public Station, public StandIn
{
public:
    Customer() { mMachineType = 1; }
    const char* StandInName() const override { return "Customer"; }

    /// Seated by the board.
    void Init(Board* board)
    {
        mBoard = board;
        mOnBoard = true;
    }
    /// Leaves the board.
    void Release()
    {
        mBoard = nullptr;
        mOnBoard = false;
    }
    /// The value of the customer's order.
    int GetOrderPrice() const { return mPrice; }
    /// The customer type counted in the statistics.
    int GetStatsType() const { return mType; }
    /// Every order line is served.
    bool IsOrderComplete() const { return false; }
    /// Becomes the Annoying customer wearing the Shirt.
    void BecomeType21() { mType = 21; }
    /// Rebuilds the customer's animations after a picture change; inert.
    void RebuildAnimations() {}
    /// The picture's resource id (313 + type).
    int GetPictureId() const { return 313 + mType; }

    Board* mBoard = nullptr;
    bool mOnBoard = false;
    int mType = 0;       ///< CustomerType 0..21
    int mAge = 0;        ///< ticks seated
    int mMood = 0;       ///< 0..5
    int mTip = 0;
    int mPrice = 0;
    int mWalk = 0;       ///< ticks of walking in left
    bool mLeaving = false;
    bool mBonusServed = false;
};

} // namespace Kova
