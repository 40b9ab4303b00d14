#pragma once
// Stand-in of a counter slot: where it sits, whether it is closed, its idle
// counter and its customer. It seats nobody until the counter slots are
// written.

#include "game/app/StandIn.h"
#include "game/board/Customer.h"
#include "OruLib/RefCount.h"

namespace Kova {

class Board;

class CustomerSlot : public StandIn
{
public:
    const char* StandInName() const override { return "CustomerSlot"; }

    /// Places the slot for the board.
    void Init(Board* board, int index, int x, int y)
    {
        mBoard = board;
        mIndex = index;
        mX = x;
        mY = y;
    }
    /// Seats the customer (null: the queue's front); the stand-in seats nobody.
    void SeatCustomer(Customer*) {}
    /// Lets the customer leave and empties the slot.
    void Clear() { mCustomer.Reset(); }
    /// One tick of the slot and its customer.
    void Update() {}
    bool IsClosed() const { return mClosed; }
    bool HasCustomer() const { return static_cast<bool>(mCustomer); }
    /// Ticks the slot has been free.
    int GetIdleTicks() const { return mIdleTicks; }

    Board* mBoard = nullptr;
    RefHandle<Customer> mCustomer;
    int mIndex = 0;
    int mX = 0;
    int mY = 0;
    bool mClosed = false;
    int mIdleTicks = 0;
};

} // namespace Kova
