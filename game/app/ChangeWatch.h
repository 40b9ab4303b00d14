#pragma once
// Redraws a screen's animations where they changed instead of the whole
// screen. Each animated thing is a slot with what it shows (a coarse key:
// the cell, the whole-pixel place), its exact state and its bounds; a slot
// whose key changed marks its old and new bounds dirty. A slot whose exact
// state moved on without its key (a cloud a fraction of a pixel further) is
// left as drawn, unless a marked rectangle touches it: then it is drawn
// whole again, so no part of it is ever drawn in two states.

#include "KovaAppFramework/graphics/Rect.h"

#include <cstdint>
#include <vector>

namespace Kova {

class ChangeWatch {
public:
    /// What one slot shows: its key, its exact state and its bounds.
    struct State {
        uint64_t mKey = 0;
        uint64_t mExact = 0;
        Rect mBounds;
    };
    /// Sets every slot's state for this update, slot i from states[i].
    void SetAll(const std::vector<State>& states);
    /// Sets the slot's state for this update (slots count from 0).
    void Set(size_t slot, uint64_t key, uint64_t exact, const Rect& bounds);
    /// The rectangles to draw again for the states set since the last call,
    /// which become the drawn ones.
    [[nodiscard]] std::vector<Rect> TakeChanges();
    /// Whether no state was set yet: the first changes are every slot.
    [[nodiscard]] bool IsEmpty() const { return mSlots.empty(); }
    /// Whether the two lists of states show the same keys.
    [[nodiscard]] static bool SameKeys(const std::vector<State>& a, const std::vector<State>& b);

private:
    struct Slot {
        uint64_t mKey = 0;
        uint64_t mExact = 0;
        Rect mBounds;
        uint64_t mDrawnKey = 0;
        uint64_t mDrawnExact = 0;
        Rect mDrawnBounds;
        bool mDrawn = false;
    };
    std::vector<Slot> mSlots;
};

/// Mixes values into one key.
[[nodiscard]] constexpr uint64_t MixKey(uint64_t key, uint64_t value)
{
    return (key ^ value) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
}

} // namespace Kova
