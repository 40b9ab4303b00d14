#pragma once
// Base of everything on the play area that the player takes items from, drops
// items on or clicks: machines, trays, the work station, the belt, the robot,
// the tip meter and every seated customer. The board keeps them all in one
// ordered list of drop targets and drives them only through the virtual
// operations below; each kind replaces the ones it needs.
//
// Positions: -1000 is the unset value. A station built for a home position
// of its artwork moves its parts by the difference when it is placed.

#include "game/items/Element.h"
#include "KovaAppFramework/graphics/Rect.h"
#include "OruLib/RefCount.h"

#include <memory>
#include <string>
#include <vector>

namespace Kova {

class AvailableItems;
class Board;
class Graphics;
class Image;
class Item;

/// The unset value of every station position field.
constexpr int kNoPosition = -1000;

class Station : public Element
{
public:
    Station();
    ~Station() override;
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    // --- Element ---
    /// (mX, mY).
    FPoint GetPosition() const override;
    /// The 60 x 60 square centred on the position.
    Rect GetRect() override;
    /// Back to the home position when there is one; no part moves.
    void ResetPosition() override;
    /// Truncates, then SetBasePosition and ApplyPositionChange.
    void SetPosition(float x, float y) override;
    /// Counts the flash and highlight-fade timers down.
    void Update() override;

    // --- The board's contract, in slot order ---
    /// Makes mHighlightImage; false when the kind has no highlight picture.
    virtual bool CreateHighlightImage();
    /// Moves the kind's picture parts by (mMoveDX, mMoveDY).
    virtual void ApplyMoveDelta();
    /// A click at (x, y); true consumes it.
    virtual bool HandleClick(int x, int y);
    /// True, with the squared distance from the drop anchor, when the held item is close enough.
    virtual bool CanAcceptItem(Item* item, float* outDistanceSquared);
    /// The cursor is over (x, y); true marks the station hovered.
    virtual bool HandleHover(int x, int y);
    /// Empties the station.
    virtual void Clear();
    /// Lays the parts out again.
    virtual void RefreshLayout();
    /// Starts a flight of the product from (0, 0) to the station.
    virtual void StartDeliveryFlight();
    /// The speed boost display fades out over the ticks.
    virtual void SetBoostFadeTicks(int ticks);
    /// Where a speed sparkle should fly; false when the station takes no boost.
    virtual bool GetBoostTarget(FPoint* out, int ticks);
    /// The click rectangle in translucent red.
    virtual void DrawDebugBounds(Graphics& g);
    /// Items flying out of the station, drawn above the customers.
    virtual void DrawFlyingItems(Graphics& g);
    /// The parts that belong to the cached background.
    virtual void DrawBackLayer(Graphics& g);
    /// Takes the item (or, testing, only answers); handBack receives what the player then holds.
    virtual bool DropItem(Item* item, bool testOnly, RefHandle<Item>* handBack);
    /// Records every obtainable item into the planning snapshot.
    virtual void ReportItems(AvailableItems* available);
    /// Appends every item the player could take now.
    virtual void GetItems(std::vector<Item*>& items);
    /// The anchor automatic placement flies to.
    virtual FPoint GetDropPoint();
    /// The item the station hands out at (x, y); with peekOnly it stays.
    virtual RefHandle<Item> TakeItemAt(int x, int y, bool peekOnly);
    /// Gives up that very item; null when the station no longer has it.
    virtual RefHandle<Item> TakeItem(Item* item);
    /// Called once when the board starts a level, after the layout loaded.
    virtual void OnLevelStart(Board* board);
    /// Items are flying out of the station.
    virtual bool HasFlyingItems();
    /// Removes the item without handing it to the player.
    virtual bool ReleaseItem(Item* item, bool force);
    /// Stores the machine type (the factory calls it once).
    virtual void SetMachineType(int type);
    /// Stores the position.
    virtual void SetBasePosition(int x, int y);
    /// The speed power-up starts or ends.
    virtual void SetSpeedBoost(bool on);
    /// Stops a looping sound; it resumes on the next Update.
    virtual void PauseSound();

    // --- Shared helpers ---
    /// Blinks the highlight n times (20 ticks on, 20 off).
    void Flash(int count) { mFlashTicks = count * 40 - 1; }
    /// a, faded toward 0 over the last 20 ticks of the highlight fade.
    int GetAppearAlpha(int alpha) const;
    /// GetAppearAlpha(255).
    int GetHighlightAlpha() const { return GetAppearAlpha(255); }
    /// The highlight is shown now (hover, fade or the on phase of a flash).
    bool IsHighlightShown() const;
    /// Draws the outline picture in green, shifted by the outline width.
    void DrawHighlight(Graphics& g, Image* image, int x, int y);
    /// (x, y) is on the item: inside the click rectangle when there is one, else on its picture.
    bool HitTestItem(Item* item, int x, int y);
    /// Squared distance from the click rectangle's centre, else from the item's centre.
    int DistanceSquaredToClick(Item* item, int x, int y);
    /// The distance rule of most drops: true when the item lies less than the radius (given
    /// squared) from the station's position; the squared distance goes to outDistanceSquared.
    bool AcceptWithin(const Item& item, float radiusSquared, float* outDistanceSquared) const;
    /// Moves the parts after a position change (nothing without a home position).
    void ApplyPositionChange();
    /// Forwarders used by the board.
    bool CanAccept(Item* item, float* outDistanceSquared) { return CanAcceptItem(item, outDistanceSquared); }
    void DrawBack(Graphics& g) { DrawBackLayer(g); }
    void DrawStation(Graphics& g) { Draw(g); }
    /// Called after the board took an item from the station; empty.
    void OnItemPickedUp() {}
    /// Frees the highlight picture.
    void ReleaseHighlightImage();

    int mFlashTicks = 0;
    int mHighlightFadeTicks = 0;
    bool mHighlighted = false;
    std::string mName;
    int mLastX = kNoPosition;
    int mLastY = kNoPosition;
    int mMoveDX = 0;
    int mMoveDY = 0;
    int mMachineType = 0; ///< 2..30 machines, 1 customers, 0 others
    bool mBlinkAtLevelStart = false;
    int mHomeX = kNoPosition;
    int mHomeY = kNoPosition;
    int mHomeOffsetX = 0;
    int mHomeOffsetY = 0;
    std::unique_ptr<Image> mHighlightImage;
    int mX = 0;
    int mY = 0;
    bool mAutoPlaceTarget = false;
    bool mAlwaysDraw = false;
    Station* mDirtyPicture = nullptr; ///< not owned
    Rect mClickRect;
    int mDropPriority = 0;
};

} // namespace Kova
