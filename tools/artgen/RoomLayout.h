#pragma once
// Where the rooms' wall decorations stand, as plain numbers shared by the
// picture generator, which paints them there, and by the test that draws
// every kitchen's machines over every room and fails on a machine standing
// over one of them. The places are the parts of the wall that no machine of
// the breakfast, lunch or dinner kitchen covers.

namespace RoomLayout {

struct Box {
    int x, y, w, h;
};

/// Right of the tip meter's button, under the robot where it hovers over a
/// full meter (owned or not) and above the sauce taps: the room's name board.
inline constexpr Box kNameBoard{100, 190, 82, 40};
/// Above the belt's top run, between the side machines' platforms and the
/// trash can (the right-hand corner above the work table holds the treat
/// tray): the window with the place's view indoors, the place's landmark
/// over the railing or fence out of doors.
inline constexpr Box kOutlook{308, 115, 68, 64};

/// Every room's decorations stand in these boxes.
inline constexpr Box kDecorations[] = {kNameBoard, kOutlook};

} // namespace RoomLayout
