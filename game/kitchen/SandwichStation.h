#pragma once
// The work station: a table where the player sets down one item or dish.
// A further part dropped on it combines with what lies there and goes back
// to the player's hand; something that does not combine swaps places.

#include "game/board/ItemFlyMgr.h"
#include "game/board/Station.h"

namespace Kova {

class SandwichStation : public Station
{
public:
    /// Home position of the table's artwork.
    static constexpr int kHomeX = 567;
    static constexpr int kHomeY = 370;
    /// Where the dish stands from the station's point: on the front of the
    /// table top, clear of the items that wait at the belt's end above it.
    static constexpr int kDishOffsetX = 10;
    static constexpr int kDishOffsetY = 16;

    SandwichStation();

    void Draw(Graphics& g) override;
    /// Timers, the dish and the flights.
    void Update() override;
    /// The outline of the table picture.
    bool CreateHighlightImage() override;
    bool CanAcceptItem(Item* item, float* outDistanceSquared) override;
    /// Drops the dish.
    void Clear() override;
    /// A sandwich lays its parts out again.
    void RefreshLayout() override;
    /// The dish flies in from (0, 0).
    void StartDeliveryFlight() override;
    void DrawFlyingItems(Graphics& g) override { mFlyMgr.Draw(g); }
    /// The shadow, then the table.
    void DrawBackLayer(Graphics& g) override;
    bool DropItem(Item* item, bool testOnly, RefHandle<Item>* handBack) override;
    void ReportItems(AvailableItems* available) override;
    void GetItems(std::vector<Item*>& items) override;
    RefHandle<Item> TakeItemAt(int x, int y, bool peekOnly) override;
    RefHandle<Item> TakeItem(Item* item) override;
    bool HasFlyingItems() override { return mFlyMgr.GetFlightCount() > 0; }
    bool ReleaseItem(Item* item, bool force) override;
    /// Stores the position and moves the dish there.
    void SetBasePosition(int x, int y) override;

    /// Puts the item on the table as its dish; the flights start over.
    void SetDish(Item* item);
    /// The table picture at its place.
    void DrawTable(Graphics& g);
    /// Whether the item may go on the conveyor belt.
    static bool CanPlaceOnBelt(Item* item);

    RefHandle<Item> mDish;
    ItemFlyMgr mFlyMgr;

private:
    void PlaceDish(const RefHandle<Item>& dish);
    [[nodiscard]] FPoint DishPoint() const { return FPoint(float(mX + kDishOffsetX), float(mY + kDishOffsetY)); }
    [[nodiscard]] Point TablePoint() const { return Point(mHomeOffsetX + 517, mHomeOffsetY + 352); }
};

} // namespace Kova
