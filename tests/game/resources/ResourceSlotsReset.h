#pragma once
// Empties every resource slot of the game, so that a test starts and ends
// without pictures, fonts or sounds left by another one.

#include "game/resources/ResourceIds.h"

namespace KovaTest {

/// Sets every picture and font slot to null and every sound slot to 0.
inline void ClearAllResourceSlots()
{
    for (const Kova::ResourceSlot& slot : Kova::gResourceSlots) {
        if (slot.mImage)
            *slot.mImage = nullptr;
        if (slot.mFont)
            *slot.mFont = nullptr;
        if (slot.mSound)
            *slot.mSound = 0;
    }
}

} // namespace KovaTest
