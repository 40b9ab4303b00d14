#pragma once
// The conveyor belt: items that the assembly robot finishes enter at the
// start of a sampled spline path, move downstream a fixed number of points a
// tick, keep at least one spacing between each other and pack at the end
// until the player takes them. The player may take any item, combine a held
// item with a belt item, or put an item on the belt upstream of all others.
//
// Each belt item keeps its point index in Item::mOwnerTag (-1 off the belt)
// and sits on the path point of that index. The list is kept in ascending
// index order: the front holds the newest item.

#include "game/board/Station.h"
#include "OruLib/PathPolyline.h"

#include <memory>
#include <string>
#include <vector>

namespace Kova {

class SplinePath;
class TozzleTron;

/// The belt spacing in path points: one value for the whole program, 50 at
/// start; a layout with a spacing changes it for every later level.
extern int gBeltSpacing;

class ConveyorBelt : public Station
{
public:
    /// The error every path that is too short for the robot and the belt gives.
    static constexpr const char* kShortPathError = "Need at least two points in spline.";
    /// Points of the belt beyond twice the spacing that a path must keep: an
    /// insertion needs 30 points before the end, a packed item one more.
    static constexpr int kPathMargin = 31;

    ConveyorBelt();
    ~ConveyorBelt() override;

    // --- Station ---
    void Draw(Graphics& g) override;
    /// Timers, movement, then every item's own update.
    void Update() override;
    bool CanAcceptItem(Item* item, float* outDistanceSquared) override;
    void DrawDebugBounds(Graphics& g) override;
    bool DropItem(Item* item, bool testOnly, RefHandle<Item>* handBack) override;
    /// Every belt item, as its own type.
    void ReportItems(AvailableItems* available) override;
    void GetItems(std::vector<Item*>& items) override;
    RefHandle<Item> TakeItemAt(int x, int y, bool peekOnly) override;
    /// A click that finds only an item the lesson refuses tells the lesson.
    bool HandleClick(int x, int y) override;
    RefHandle<Item> TakeItem(Item* item) override;
    bool ReleaseItem(Item* item, bool force) override;
    /// Forgets every item (the items keep their index and look).
    void Clear() override;

    // --- Set-up ---
    /// Fits the spline and samples it into the belt's points. The robot later
    /// takes the first segment (TozzleTron::SetBelt); false, with
    /// kShortPathError, when that leaves the robot no point or the belt fewer
    /// than 2 x spacing + kPathMargin points. A failure keeps the old path.
    [[nodiscard]] bool BuildPath(SplinePath& spline, std::string& error);
    /// Reads a spline file (through the pak) and BuildPath; a file that
    /// cannot be read or is damaged gives kShortPathError too.
    [[nodiscard]] bool LoadPath(const std::string& file, std::string& error);
    /// The robot feeding the belt (not owned; TozzleTron::SetBelt sets it).
    void SetRobot(TozzleTron* robot) { mRobot = robot; }
    /// Sets the program-wide spacing (at least 1).
    static void SetSpacing(int spacing);
    static int GetSpacing();

    // --- Play ---
    /// A finished item from the robot enters at point 0.
    void AddItem(Item* item);
    /// There is room at the start for another item.
    bool CanAddItem() const;
    /// One tick of movement.
    void MoveItems();
    /// How far the belt lowers the item's power-up coins from their place
    /// above it: enough to keep each coin on the belt's band, so that a coin
    /// never stands on the machines the belt runs past.
    [[nodiscard]] static int PowerupDrop(const Item& item);
    /// Gives a random belt item without power-ups (and allowed one) the power-up; false when none.
    bool AddPowerupToRandomItem(int kind, int ticks);
    /// The belt's items sorted by y, then the robot's mask over them.
    void DrawItems(Graphics& g);
    /// Puts the draw order into ascending y; items of equal y keep their order.
    void SortDrawOrder();
    /// The drop test at one point.
    bool FindDropPoint(const FPoint& point, float* outDistanceSquared);
    /// The number of belt points.
    int PointCount() const { return mPath->PointCount(); }
    /// The position of a (fractional) index, kept inside the path.
    FPoint PositionAt(float index) const;

    TozzleTron* mRobot = nullptr;           ///< not owned
    std::vector<RefHandle<Item>> mItems;    ///< ascending index; front = newest
    std::unique_ptr<PathPolyline> mPath;    ///< index 0 is where items enter
    float mSpeed = 8.0f;                    ///< points an item advances per tick
    std::vector<Item*> mDrawOrder;          ///< the same items in drawing order
    bool mDrawsOwnItems = true;             ///< false while a treat tray draws them

private:
    /// The nearest of every 20th point: its index, or -1 when the path is empty.
    int NearestSampledPoint(const FPoint& point, float* outDistanceSquared) const;
    bool DropItemAt(Item* item, bool testOnly, RefHandle<Item>* handBack, const FPoint& point, bool insertAllowed);
    bool InsertItem(Item* item, bool testOnly, size_t before, int index);
    void ReplaceEntryItem(size_t entry, Item* item);
    /// The item takes the entry's place and the entry's item goes to the hand.
    bool SwapEntryItem(size_t entry, Item* item, bool testOnly, RefHandle<Item>* handBack);
    void RemoveEntry(size_t entry);
    /// The entry holding the item, or mItems.size().
    size_t FindEntry(const Item* item) const;
    /// The item a click at (x, y) lands on (pixel hits first, then the lowest); the count when none.
    [[nodiscard]] size_t ItemIndexAt(int x, int y) const;
    /// The robot's build progress in points; 0 without a robot.
    float RobotProgress() const;
};

/// False while a tutorial lesson forbids the item type.
bool TutorialAllowsType(int type);

} // namespace Kova
