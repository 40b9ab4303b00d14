/*
 * Serves the map's fixed marker and separator positions as Point arrays, built from the plain
 * layout numbers on first use, and finds the separator belonging to a marker.
 */
#include "game/screens/MapMarker.h"

#include "game/screens/MapLayout.h"

#include <cstddef>

namespace Kova {

namespace {

template <std::size_t N> std::array<Point, N> ToPoints(const int (&xy)[N][2])
{
    std::array<Point, N> points;
    for (std::size_t i = 0; i < N; ++i)
        points[i] = Point(xy[i][0], xy[i][1]);
    return points;
}

} // namespace

const std::array<Point, kMapMarkerCount>& MapMarkerPoints()
{
    static const std::array<Point, kMapMarkerCount> points = ToPoints(MapLayout::kMarkers);
    return points;
}

const std::array<Point, kMapSeparatorCount>& MapSeparatorPoints()
{
    static const std::array<Point, kMapSeparatorCount> points = ToPoints(MapLayout::kSeparators);
    return points;
}

int MapSeparatorIndex(int stage, int number)
{
    if (number != 4 && number != 7 && number != 10 && number != 13)
        return -1;
    // The division turns 4, 7, 10, 13 into 1 to 4: stage 1, number 4 gives 0; stage 8, number 13
    // gives 31.
    const int j = stage * 4 + number / 3 - 5;
    return j >= 0 && j < kMapSeparatorCount ? j : -1;
}

} // namespace Kova
