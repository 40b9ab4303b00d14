#pragma once
// The treat tray: home of the sample tray, a sampler carrying up to eight
// free treats. The player takes the whole tray to a customer (or, in
// single-treat mode, one treat per click); the tray comes back by drop or
// right-click, and the Cookie power-up refills it.

#include "game/board/ItemFlyMgr.h"
#include "game/board/Station.h"

namespace Kova {

class ConveyorBelt;
class SamplerItem;

class TreatStation : public Station
{
public:
    /// Home position of the tray's artwork.
    static constexpr int kHomeX = 553;
    static constexpr int kHomeY = 272;
    /// Treats on the tray at the start of a level.
    static constexpr int kStartTreats = 4;

    /// A tray of four treats; the board is given to the sampler for its particles.
    explicit TreatStation(Board* board);
    ~TreatStation() override;

    void Draw(Graphics& g) override;
    /// Timers, the tray and the flights.
    void Update() override;
    /// The outline of the base picture.
    bool CreateHighlightImage() override;
    /// Lays the tray out at its place.
    void ApplyMoveDelta() override;
    bool CanAcceptItem(Item* item, float* outDistanceSquared) override;
    /// The tray flies in from (0, 0).
    void StartDeliveryFlight() override;
    void DrawFlyingItems(Graphics& g) override;
    /// The base picture, glowing while highlighted.
    void DrawBackLayer(Graphics& g) override;
    /// Takes the sample tray back when none lies here.
    bool DropItem(Item* item, bool testOnly, RefHandle<Item>* handBack) override;
    RefHandle<Item> TakeItemAt(int x, int y, bool peekOnly) override;
    RefHandle<Item> TakeItem(Item* item) override;
    bool HasFlyingItems() override;
    /// Stores the position and lays the tray out.
    void SetBasePosition(int x, int y) override;

    /// The Cookie power-up: treats fly in from the served item, or appear at once.
    void AddTreats(Item* servedItem, int count);
    /// Takes the tray back with a short flight; false when a tray already lies here.
    [[nodiscard]] bool ReturnTray(Item* tray);
    [[nodiscard]] int GetTreatCount() const;
    void SetTreatCount(int count);
    /// More than seven treats: the board skips Cookie power-ups.
    [[nodiscard]] bool IsTrayFull() const;
    /// A click hands out one treat instead of the whole tray.
    void SetSingleTreatMode(bool on);
    /// Links a belt the tray draws after itself; with takeOver the belt stops drawing its items.
    void SetDrawnBelt(ConveyorBelt* belt, bool takeOver);
    /// Where the tray lies.
    [[nodiscard]] FPoint GetTrayPoint() const;

    ConveyorBelt* mDrawnBelt = nullptr; ///< not owned
    Board* mBoard;                      ///< not owned
    ItemFlyMgr mFlyMgr;
    RefHandle<SamplerItem> mSampler;
    bool mSingleTreatMode = false;
    RefHandle<SamplerItem> mTray; ///< the sampler while it lies here
    int mTicks = 0;

private:
    void LayOutTray();
    RefHandle<Item> TakeOneTreat();
    RefHandle<Item> GiveUpTray();
    [[nodiscard]] bool IsFlashOn() const { return mFlashTicks > 0 && (mFlashTicks / 20) % 2 == 0; }
};

} // namespace Kova
