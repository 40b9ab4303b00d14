#pragma once
// The recycler: takes any item the player drops on it. An item dropped low
// first flies up to the rim, then falls in, shrinking as it sinks and
// clipped by the can's mouth; a short pile animation plays when it is gone.
// Every thrown item is a mistake the assembly robot reacts to.

#include "game/board/Station.h"

#include <list>

namespace Kova {

class TrashCan : public Station
{
public:
    /// Home position of the can's artwork.
    static constexpr int kHomeX = 410;
    static constexpr int kHomeY = 69;
    /// Ticks of the pile animation (its counter runs 1..47).
    static constexpr int kPileTicks = 48;

    /// A can named "trash", home at (410, 69); the board is given for the mistake reaction.
    explicit TrashCan(Board* board);

    void Draw(Graphics& g) override;
    void Update() override;
    /// The outline of the right part's top-right corner (the can's mouth).
    bool CreateHighlightImage() override;
    bool CanAcceptItem(Item* item, float* outDistanceSquared) override;
    /// Forgets every item on its way in.
    void Clear() override;
    /// The shadow and both sides of the can.
    void DrawBackLayer(Graphics& g) override;
    bool DropItem(Item* item, bool testOnly, RefHandle<Item>* handBack) override;

    /// Counts the item as a mistake and lets it fly in.
    void Throw(Item* item);

    Board* mBoard; ///< not owned; may be null in tests
    int mPileTicks = 0;
    std::list<RefHandle<Item>> mThrown;

private:
    [[nodiscard]] bool IsLit() const;
    void MoveFalling(Item& item);
    void MoveRising(Item& item);
    void DrawPile(Graphics& g);
    void DrawFalling(Graphics& g, Item& item);
};

} // namespace Kova
