#pragma once
// The markers of the level map: one per adventure level, strung along the
// roads between the eight restaurants, and the fixed tables that place them
// and the small separators between their groups.

#include "KovaAppFramework/graphics/Point.h"

#include <array>

namespace Kova {

class LevelSettings;

/// One level's marker on the map.
struct MapMarker {
    /// Centre of the marker in screen pixels.
    int mX = 0;
    int mY = 0;
    /// The level; owned by the level parser.
    LevelSettings* mLevel = nullptr;
    /// The level has been reached: only open markers are drawn and clickable.
    bool mOpen = false;
};

/// Stages on the map and markers per stage.
constexpr int kMapStages = 8;
constexpr int kMarkersPerStage = 15;
constexpr int kMapMarkerCount = kMapStages * kMarkersPerStage;
constexpr int kMapSeparatorCount = 32;

/// Top-left points of the 120 markers, indexed (stage - 1) x 15 + (number - 1).
const std::array<Point, kMapMarkerCount>& MapMarkerPoints();
/// Top-left points of the separators drawn before numbers 4, 7, 10 and 13.
const std::array<Point, kMapSeparatorCount>& MapSeparatorPoints();
/// The separator of a level's number in its stage, or -1 where none is drawn.
[[nodiscard]] int MapSeparatorIndex(int stage, int number);

} // namespace Kova
