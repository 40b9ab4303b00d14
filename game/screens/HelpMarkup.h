#pragma once
// The help pages laid out from marked-up entries of the string table: each
// entry is a text block whose place, font, colour, indents and picture come
// from its attributes; a page runs from an entry whose id begins with "Page"
// to the next such entry or the first entry without text.

#include "KovaAppFramework/graphics/Point.h"

#include <string>
#include <vector>

namespace Kova {

class Graphics;

/// The checked integer of a text: optional sign, decimal digits; clamped to
/// the int range; 0 when no digit leads (as the game's data reads it).
int ParseMarkupInt(const char* text);
/// A coordinate attribute: empty = the default, "+bN" = previous + extra + N,
/// "+N" = previous + N, otherwise the number.
int ReadCoordinate(const std::string& text, int defaultValue, int previous, int extra);
/// A comma list of integers (decimal or 0x hex, optional minus); empty for an empty text.
std::vector<int> ReadIndentList(const std::string& text);
/// Where the treat tray at (px, py) draws treat n (0..3), before the item's offset.
Point TreatTrayTreatPoint(int px, int py, int n);

/// One laid-out entry, for drawing and for checks.
struct MarkupEntryPlace
{
    int mId = 0;
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
};

/// Draws (or, with a Graphics without picture, only lays out) the entries of
/// the page that starts at startId on a page of the width; animation picks
/// the cell of the animated pictures. Returns the entries' places.
std::vector<MarkupEntryPlace> DrawMarkupEntries(Graphics& g, int startId, int pageWidth, int animation);
/// The group's extra picture: the robot illustration (group 0) or the order
/// bubble in the bottom-left corner (group 1).
void DrawMarkupGroupPicture(Graphics& g, int group, int pageHeight);
/// The main menu as the player knows it, small, in the page's top-left part.
void DrawMainMenuPicture(Graphics& g);
/// The first string id of a page group; -1 outside the seven groups.
int MarkupGroupStartId(int group);

} // namespace Kova
