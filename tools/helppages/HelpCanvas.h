#pragma once
// Drawing help pictures from the game's own art: a crop of a diner room as
// the backdrop, items, dishes and machines as the kitchen draws them,
// customers from their picture strips, and text in the game's fonts on
// light panels.

#include "KovaAppFramework/graphics/Rect.h"
#include "game/items/ItemTypes.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Kova {

class Element;
class Font;
class Graphics;
class Image;
class MemoryImage;

class HelpCanvas
{
public:
    explicit HelpCanvas(Graphics& g);
    ~HelpCanvas();

    /// A diner room scaled to the page's width, its counter at y.
    void Room(Image* room, int counterY);
    /// Where x of the room's picture lies on the page.
    [[nodiscard]] int RoomX(int x) const;
    /// How many pixels across the page the room's wall takes to repeat itself.
    [[nodiscard]] int WallRepeat() const;
    /// Where y of the room's picture lies on the page.
    [[nodiscard]] int PageY(int y) const;
    /// Where the room's name board lies on the page.
    [[nodiscard]] Rect NameBoard() const;
    /// Where the room's window, with its frame's shadow, lies on the page.
    [[nodiscard]] Rect Window() const;
    /// The window was covered with the plain wall (no panel or picture cuts it then).
    [[nodiscard]] bool IsWindowHidden() const { return mWindowHidden; }
    /// The room as Room drew it, its window covered when it was, and nothing
    /// else, for comparing with the page.
    void DrawRoomOnly(Graphics& g) const;
    /// The heading, centred on a panel at the top.
    void Heading(const char* text);
    /// Word-wrapped text on a panel; returns the panel's bottom.
    int Text(const char* text, int x, int y, int w, bool bold = false);
    /// One line of bold text on a panel just as wide, centred on cx.
    void Label(const char* text, int cx, int y);
    /// From now on every text panel and picture drawn on the page is watched:
    /// a panel laid over a picture, a picture drawn over a panel, or the
    /// room's window covered over a picture is noted in Covers. The page must
    /// be the canvas's own destination, not yet drawn on.
    void WatchCovers(MemoryImage& page);
    /// What WatchCovers found hidden, one line each; empty when nothing.
    [[nodiscard]] const std::vector<std::string>& Covers() const { return mCovers; }
    /// An item of the type (more types combined into it) with its picture's
    /// centre at (cx, cy), scaled.
    void Item(int cx, int cy, float scale, std::initializer_list<ItemType> types);
    /// A machine with the centre of its picture at (cx, cy), scaled.
    void Machine(int type, int cx, int cy, float scale);
    /// The same machine holding its product where the kitchen puts it: on
    /// the machine's platform, scaled with it.
    void MachineWithProduct(int type, int cx, int cy, float scale, ItemType product);
    /// Cell n of a customer strip, its feet at (cx, bottom).
    void Customer(Image* strip, int cell, int cx, int bottom, float scale);
    /// A picture with its top-left corner at (x, y), scaled.
    void PictureAt(Image* image, int x, int y, float scale);
    /// A picture with its centre at (cx, cy), scaled.
    void Picture(Image* image, int cx, int cy, float scale, int cell = 0);
    /// "+", "=" or an arrow in the label font, centred at (cx, cy).
    void Symbol(const char* text, int cx, int cy);
    /// A thick arrow from (x0, y0) to (x1, y1).
    void Arrow(int x0, int y0, int x1, int y1);
    /// The order bubble holding the item's picture, its tail's tip at (tx, ty).
    void OrderBubble(int tx, int ty, std::initializer_list<ItemType> types);

    Graphics& mG;

private:
    /// The game's fonts with their outline and shadow in the panels' colour,
    /// so that dark text stays crisp on the light panels.
    std::unique_ptr<Font> mTextFont;
    std::unique_ptr<Font> mBoldFont;
    std::unique_ptr<Font> mHeadingFont;
    int mRoomWidth = 800;
    Image* mRoom = nullptr;
    /// Where the room's picture lies on the page.
    int mRoomTop = 0, mRoomHeight = 0;
    /// The window is covered with the wall.
    bool mWindowHidden = false;
    /// The room alone as drawn on the page, where the wall over the window
    /// is copied from pixel for pixel, mWallShift pixels to the right.
    std::unique_ptr<MemoryImage> mWall;
    int mWallShift = 0;

    /// Covers the room's window with the plain wall beside it when the
    /// heading's panel would cut through the window.
    void HideWindowUnder(const Rect& band);
    /// How far across the page the wall laid over the window is taken from:
    /// whole repeats of the wall's pattern, clear of the room's decorations,
    /// where the patch's edge differs least from the wall around it; 0 when
    /// no place fits.
    [[nodiscard]] int QuietestWallShift() const;
    /// The wall, taken mWallShift aside, over the window.
    void DrawWallOverWindow(Graphics& g) const;
    /// The window with its frame's shadow in the room's picture.
    static Rect WindowSource();
    /// A light panel, noted when it hides what was drawn under it.
    void DrawPanel(const Rect& panel);
    /// Notes what differs from the bare room inside the rectangle as hidden by what.
    void NoteDrawnUnder(const Rect& area, const char* what);
    /// Runs the drawing of a picture and notes a panel it drew over.
    template <class Draw> void Drawn(const char* what, Draw draw);

    void Place(Element& element, int cx, int cy, float scale);

    /// The watched page, the room alone as drawn on it, and the panels drawn.
    MemoryImage* mPage = nullptr;
    std::unique_ptr<MemoryImage> mBare;
    std::vector<Rect> mPanels;
    std::vector<std::string> mCovers;
};

/// How much a patch of wall stands out in the picture: the mean colour
/// difference (CIE76, in Lab) between each pixel along the inside of the
/// patch's border, read shift pixels to the right, and the wall outside it:
/// the next pixel above the top and below the bottom, the pixel a repeat of
/// the wall's pattern away beside the sides. Pixels off the picture are left
/// out; 0 when none is on it.
[[nodiscard]] double SeamDifference(MemoryImage& image, const Rect& patch, int repeat, int shift = 0);

} // namespace Kova
