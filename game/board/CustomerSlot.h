#pragma once
// One place at the counter where a customer stands while being served. An
// empty slot counts how long it has been free so that the board seats the
// next customer where the wait was longest; the CloseSlot power-up can close
// it for a while (a traffic cone drops onto it). The slot also notices when
// its customer has left and reports a lost customer.
//
// Kept by value in the board's vector: a copy takes a further reference to
// the customer.

#include "game/board/Customer.h"
#include "game/board/OrderLineLayout.h"
#include "OruLib/RefCount.h"

namespace Kova {

class Board;
class Graphics;

class CustomerSlot
{
public:
    /// Ticks the cone takes to fall.
    static constexpr int kConeFallTicks = 30;
    /// The cone blinks during the closing's last ticks.
    static constexpr int kBlinkTicks = 200;

    CustomerSlot() = default;
    virtual ~CustomerSlot() = default;
    CustomerSlot(const CustomerSlot&) = default;
    CustomerSlot& operator=(const CustomerSlot&) = default;

    /// Places the slot for the board and empties it.
    void Init(Board* board, int index, int x, int y);
    /// Seats the customer (null: the queue's front); false when nobody was seated here.
    bool SeatCustomer(Customer* customer);
    /// Moves the customers left of this slot one place right, emptying the leftmost slot.
    void SlideCustomersRight();
    /// Takes over a customer gliding in from a neighbouring slot.
    void MoveCustomerFrom(Customer* customer);
    /// One tick: the closing, the idle count, and a customer who has gone.
    void Update();
    /// The cone and the customer's body.
    void Draw(Graphics& g);
    /// The customer's order layer.
    void DrawCustomerBubble(Graphics& g);
    /// The customer's patience meter.
    void DrawCustomerMeter(Graphics& g);
    /// Closes the slot for the ticks, dropping a cone onto it.
    void Close(int ticks);
    /// A closed slot reopens within 200 ticks.
    void CapClosedTime();
    /// Removes the customer.
    void Clear();

    bool IsClosed() const { return mClosedTicks > 0; }
    bool HasCustomer() const { return static_cast<bool>(mCustomer); }
    /// Ticks the slot has been free.
    int GetIdleTicks() const { return mIdleTicks; }

    Board* mBoard = nullptr; ///< not owned
    int mClosedElapsed = 0;
    int mClosedTicks = 0;
    RefHandle<Customer> mCustomer;
    int mIdleTicks = 0;
    int mIndex = 0;
    int mX = 0;
    int mY = 0;
    /// How far its customers' order bubbles may grow (Board::MeasureBubbleRooms).
    int mBubbleRoomUp = kMostBubbleGrowthUp;

private:
    void DropConeSparkles();
};

} // namespace Kova
