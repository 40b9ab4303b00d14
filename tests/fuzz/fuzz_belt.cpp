// The conveyor belt and its robot driven by arbitrary bytes: first a spline
// file (a 16-bit length, then that many bytes) read as the layout reads the
// belt's file, then the set-up (spacing, start delay, queued customers), then
// a stream of operations: ticks, tutorial items, drops, takes, releases,
// power-ups, resets and spacing changes. After every operation the belt must
// hold its items in order on its path, each in the draw order once.
#include "FuzzTarget.h"
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzFile.h"

#include "game/board/Board.h"
#include "game/board/Customer.h"
#include "game/items/Item.h"
#include "game/items/ItemCombiner.h"
#include "game/items/ItemDatabase.h"
#include "game/items/SpecialItems.h"
#include "game/kitchen/ConveyorBelt.h"
#include "game/kitchen/TozzleTron.h"
#include "KovaAppFramework/widgets/skin/DialogSkin.h"
#include "OruLib/SplinePath.h"

namespace {

using namespace Kova;

// Sampling cost grows with the path's length: the game's belt (a dozen
// control points, some 800 sampled) fits, paths far longer than a screen
// are only built.
constexpr int32_t kMaxControlPoints = 16;
constexpr int kMaxBeltPoints = 5000;
constexpr int kMaxOperations = 400;

// Parts of a sandwich, a drink and a dish, so drops combine as well as insert.
const ItemType kTypes[] = {ITEM_BottomBun, ITEM_BeefPatty, ITEM_Cheese, ITEM_Lettuce,
                           ITEM_TopBun,    ItemType(92),   ITEM_Sandwich, ITEM_Onions};

class Bytes
{
public:
    Bytes(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    bool Empty() const { return mPos >= mSize; }
    uint8_t Next() { return mPos < mSize ? mData[mPos++] : 0; }
    int Next16() { return Next() | (Next() << 8); }
    const uint8_t* Take(size_t count, size_t& taken)
    {
        taken = std::min(count, mSize - std::min(mPos, mSize));
        const uint8_t* at = mData + std::min(mPos, mSize);
        mPos += taken;
        return at;
    }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPos = 0;
};

RefHandle<Item> MakeItem(uint8_t pick)
{
    if (pick == 255)
        return RefHandle<Item>(new RobotItem());
    return gItemCombiner.MakeItemOfType(kTypes[pick % std::size(kTypes)]);
}

void CheckBelt(const ConveyorBelt& belt)
{
    const int n = belt.PointCount();
    for (size_t i = 0; i < belt.mItems.size(); ++i) {
        const int index = belt.mItems[i]->mOwnerTag;
        if (index < 0 || index >= n || (i > 0 && index < belt.mItems[i - 1]->mOwnerTag))
            __builtin_trap();
        if (std::count(belt.mDrawOrder.begin(), belt.mDrawOrder.end(), belt.mItems[i].Get()) != 1)
            __builtin_trap();
    }
    if (belt.mDrawOrder.size() != belt.mItems.size())
        __builtin_trap();
}

Item* PickBeltItem(ConveyorBelt& belt, uint8_t pick)
{
    return belt.mItems.empty() ? nullptr : belt.mItems[pick % belt.mItems.size()].Get();
}

void Drop(ConveyorBelt& belt, Bytes& in)
{
    RefHandle<Item> item = MakeItem(in.Next());
    item->SetXY(float(in.Next16() % 900) - 50.0f, float(in.Next16() % 700) - 50.0f);
    const uint8_t mode = in.Next();
    RefHandle<Item> handBack;
    float d = 0.0f;
    (void)belt.CanAcceptItem(item.Get(), &d);
    (void)belt.DropItem(item.Get(), mode & 1, mode & 2 ? &handBack : nullptr);
}

// One operation with its arguments.
void Operate(ConveyorBelt& belt, TozzleTron& robot, Bytes& in)
{
    switch (in.Next() % 11) {
    case 0:
    case 1:
        for (int ticks = in.Next() % 16 + 1; ticks > 0; --ticks) {
            robot.Update();
            belt.Update();
        }
        break;
    case 2:
        robot.QueueItem(MakeItem(in.Next()).Get());
        break;
    case 3:
        Drop(belt, in);
        break;
    case 4: {
        const int x = in.Next16() % 800, y = in.Next16() % 600;
        (void)belt.TakeItemAt(x, y, in.Next() & 1);
        break;
    }
    case 5:
        if (Item* item = PickBeltItem(belt, in.Next()))
            (void)belt.TakeItemAt(int(item->mX), int(item->mY), false);
        break;
    case 6:
        (void)belt.TakeItem(PickBeltItem(belt, in.Next()));
        break;
    case 7: {
        RefHandle<Item> keep(PickBeltItem(belt, in.Next()));
        if (keep)
            (void)belt.ReleaseItem(keep.Get(), false);
        break;
    }
    case 8:
        (void)belt.AddPowerupToRandomItem(in.Next() % 6, in.Next() * 10);
        break;
    case 9:
        if (in.Next() % 4 == 0) {
            belt.Clear();
            robot.Reset();
        } else {
            robot.ReactToMistake(in.Next());
        }
        break;
    default:
        ConveyorBelt::SetSpacing(in.Next() % 80);
        break;
    }
}

// Queued customers with one to three ordered items each, for the robot's plan.
void QueueCustomers(Board& board, Bytes& in)
{
    for (int count = in.Next() % 4; count > 0; --count) {
        RefHandle<Customer> customer(new Customer);
        for (int lines = in.Next() % 3 + 1; lines > 0; --lines)
            customer->AddOrderItem(MakeItem(in.Next() % 254).Get(), false);
        board.mQueue.push_back(customer);
    }
}

} // namespace

KOVA_FUZZ_TARGET(belt)
{
    static Fuzz::MemoryPath file;
    static const bool ready = (InitItemDatabase(), gItemCombiner.CreatePrototypes(), true);
    // The board is kept to the end, with the dialog skin its menu button needs.
    static DialogSkinDef* skin = new DialogSkinDef();
    static const bool skinned = (skin->AddRef(), gDialogSkin = skin, true);
    static Board* board = new Board(nullptr, nullptr);
    (void)ready;
    (void)skinned;

    Bytes in(data, size);
    size_t length = 0;
    const uint8_t* spline = in.Take(size_t(in.Next16()), length);
    const std::string& path = file.Set(spline, length);
    SplinePath probe;
    if (!probe.Load(path) || probe.PointCount() > kMaxControlPoints)
        return 0;

    const int savedSpacing = ConveyorBelt::GetSpacing();
    ConveyorBelt::SetSpacing(in.Next() % 80);
    RefHandle<ConveyorBelt> belt(new ConveyorBelt);
    std::string error;
    if (belt->LoadPath(path, error) && belt->PointCount() <= kMaxBeltPoints) {
        RefHandle<TozzleTron> robot(new TozzleTron(board));
        robot->SetBelt(belt.Get());
        robot->SetStartDelay(in.Next() % 8);
        QueueCustomers(*board, in);
        board->mTargets.emplace_back(belt.Get());
        board->mTargets.emplace_back(robot.Get());
        for (int i = 0; i < kMaxOperations && !in.Empty(); ++i) {
            Operate(*belt, *robot, in);
            CheckBelt(*belt);
        }
        board->mTargets.clear();
        board->mQueue.clear();
        belt->SetRobot(nullptr);
        robot->mBelt.Reset();
    } else if (!error.empty() && error != ConveyorBelt::kShortPathError) {
        __builtin_trap();
    }
    ConveyorBelt::SetSpacing(savedSpacing);
    return 0;
}
