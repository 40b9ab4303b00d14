/*
 * Draws help pages 500 pixels wide: the room scaled to the page, text panels over it, and items,
 * machines and customers among them. Room comes first, since it sets the scale and top offset with
 * which RoomX and PageY carry room coordinates onto the page. Text, Label and Heading go through
 * DrawPanel, which records the panel's rectangle, while the picture methods go through Drawn,
 * which checks against those records. After WatchCovers, mBare keeps the page without panels and
 * pictures for comparison, and overlaps are reported as lines in mCovers.
 */
#include "HelpCanvas.h"

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/resources/ResourceManager.h"
#include "game/items/DishHelpers.h"
#include "game/items/Item.h"
#include "game/kitchen/StationFactory.h"
#include "game/resources/ResourceIds.h"
#include "tools/artgen/RoomLayout.h"
#include "tools/colour/CieLab.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Kova {

namespace {

constexpr uint32_t kInk = 0x4A2410;
constexpr uint32_t kHeadingInk = 0x6F2E0A;
constexpr uint32_t kPanel = 0xFFFDF6;
constexpr uint32_t kPanelEdge = 0xC9A27A;
constexpr int kPad = 6;
/// The room's wall repeats itself across every 32 pixels of its picture (its checker band).
constexpr int kWallRepeat = 32;

// The fill is slightly see-through (225 of 255), so what lies under a panel still shows. The w - 1
// and h - 1 keep the edge within the filled area.
void Panel(Graphics& g, int x, int y, int w, int h)
{
    g.SetColor(Color(kPanel, 225));
    g.FillRect(x, y, w, h);
    g.SetColor(Color(kPanelEdge));
    g.DrawRect(x, y, w - 1, h - 1);
}

/// A decoration of the room's wall with the shadow it casts down and to the right.
Rect WithShadow(const RoomLayout::Box& box)
{
    // Adds 4 left, 2 above, 8 right and 9 below: a box at (100, 50) of 40 x 30 becomes (96, 48) of
    // 52 x 41.
    return Rect(box.x - 4, box.y - 2, box.w + 12, box.h + 11);
}

using CieLab::DeltaE;

// Recolours a duplicate, so the game's shared font keeps its own look. The outline takes the
// panel's colour and the shadow becomes fully transparent. A null font gives null, and the text
// methods then draw nothing.
std::unique_ptr<Font> PanelFont(Font* font)
{
    if (!font)
        return nullptr;
    std::unique_ptr<Font> copy = font->Duplicate();
    copy->SetLayerColor("Outline", Color(kPanel));
    copy->SetLayerColor("Shadow", Color(kPanel, 0));
    return copy;
}

} // namespace

// The fonts are copied here, so they must be loaded before a canvas is built.
HelpCanvas::HelpCanvas(Graphics& g)
    : mG(g), mTextFont(PanelFont(FONT_SMALL)), mBoldFont(PanelFont(FONT_SMALL_PLUS)),
      mHeadingFont(PanelFont(FONT_LABEL))
{
}

HelpCanvas::~HelpCanvas() = default;

void HelpCanvas::Room(Image* room, int counterY)
{
    if (!room)
        return;
    // The room's counter top runs at y 237 of its 800 x 600 picture.
    mRoomWidth = std::max(1, room->GetWidth());
    mRoom = room;
    // The height follows from the fixed width of 500: an 800 x 600 room becomes 375 high. With
    // counterY 300 the top is then 300 - 237 * 375 / 600 = 152.
    mRoomHeight = room->GetHeight() * 500 / mRoomWidth;
    mRoomTop = counterY - 237 * mRoomHeight / std::max(1, room->GetHeight());
    mG.DrawImageStretched(room, 0, mRoomTop, 500, mRoomHeight);
    // Keeps the comparison picture in step, so that the room itself does not count as something
    // drawn on the page.
    if (mBare) {
        Graphics bare(mBare.get());
        DrawRoomOnly(bare);
    }
}

// Turns the overlap checks on. The page must be the picture this canvas draws on and must outlive
// it, as only its address is kept. What is already on the page counts as bare.
void HelpCanvas::WatchCovers(MemoryImage& page)
{
    mPage = &page;
    mBare = std::make_unique<MemoryImage>();
    mBare->Create(page.GetWidth(), page.GetHeight());
    std::copy_n(page.GetBits(), size_t(page.GetWidth()) * size_t(page.GetHeight()), mBare->GetBits());
}

// Must run before the covering shape is drawn: pixels that differ from mBare at that moment are
// earlier drawing about to be hidden.
void HelpCanvas::NoteDrawnUnder(const Rect& area, const char* what)
{
    if (!mPage)
        return;
    const int w = mPage->GetWidth();
    // Clipped to the page, since the loops below index its pixels directly.
    const Rect r = area.Intersection(Rect(0, 0, w, mPage->GetHeight()));
    const uint32_t* page = mPage->GetBits();
    const uint32_t* bare = mBare->GetBits();
    int hidden = 0;
    for (int y = r.mY; y < r.mY + r.mHeight; ++y)
        for (int x = r.mX; x < r.mX + r.mWidth; ++x)
            hidden += page[y * w + x] != bare[y * w + x] ? 1 : 0;
    if (hidden > 0)
        mCovers.push_back(std::string(what) + " at (" + std::to_string(area.mX) + ", " + std::to_string(area.mY) +
                          ", " + std::to_string(area.mWidth) + " x " + std::to_string(area.mHeight) + ") hides " +
                          std::to_string(hidden) + " pixels drawn before it");
}

// Compares the page before and after draw inside each recorded panel, so drawing text first and
// pictures later is what gets noticed. Pixels that keep their colour do not count. The full copy
// of the page is made only when checks are on and a panel exists.
template <class Draw> void HelpCanvas::Drawn(const char* what, Draw draw)
{
    if (!mPage || mPanels.empty()) {
        draw();
        return;
    }
    const int w = mPage->GetWidth();
    const std::vector<uint32_t> before(mPage->GetBits(), mPage->GetBits() + size_t(w) * size_t(mPage->GetHeight()));
    draw();
    const uint32_t* after = mPage->GetBits();
    for (const Rect& panel : mPanels) {
        const Rect r = panel.Intersection(Rect(0, 0, w, mPage->GetHeight()));
        int covered = 0;
        for (int y = r.mY; y < r.mY + r.mHeight; ++y)
            for (int x = r.mX; x < r.mX + r.mWidth; ++x)
                covered += after[y * w + x] != before[size_t(y * w + x)] ? 1 : 0;
        if (covered > 0)
            mCovers.push_back(std::string(what) + " drawn over the text panel at (" + std::to_string(panel.mX) + ", " +
                              std::to_string(panel.mY) + ") covers " + std::to_string(covered) + " of its pixels");
    }
}

void HelpCanvas::DrawPanel(const Rect& panel)
{
    // Counted first, while the page still shows what the panel will hide.
    NoteDrawnUnder(panel, "a text panel");
    // A window half under a panel reads as a grey box sticking out from
    // behind it: the window goes, the plain wall stays.
    HideWindowUnder(panel);
    Panel(mG, panel.mX, panel.mY, panel.mWidth, panel.mHeight);
    // Recorded after drawing. The panel's own text is then drawn directly and not through Drawn,
    // which would report it as covering its panel.
    mPanels.push_back(panel);
}

// Replaces the room's window with a piece of plain wall taken from elsewhere in the same rows.
// Nothing happens without a room, when the window lies wholly above the page or clear of the band,
// or when no fitting piece exists.
void HelpCanvas::HideWindowUnder(const Rect& band)
{
    if (!mRoom)
        return;
    const Rect cover = Window();
    const bool underBand = !cover.Intersection(band).IsEmpty();
    // Once is enough: the wall drawn again would cut into the panels since laid over it.
    if (cover.mY + cover.mHeight <= 0 || !underBand || mWindowHidden)
        return;
    // The room drawn on a picture of the page's own size: the smoothing of
    // the stretched room depends on where it is clipped.
    mWall = std::make_unique<MemoryImage>();
    mWall->Create(mG.mDestImage->GetWidth(), mG.mDestImage->GetHeight());
    {
        // mWindowHidden is still false here, so this draws the room with its window and does not
        // try to patch mWall from itself.
        Graphics wall(mWall.get());
        DrawRoomOnly(wall);
    }
    mWallShift = QuietestWallShift();
    if (mWallShift == 0)
        return;
    // Set once a shift is found; from then on DrawRoomOnly repeats the patch too.
    mWindowHidden = true;
    NoteDrawnUnder(cover, "the wall drawn over the window");
    DrawWallOverWindow(mG);
    // The patch belongs to the room, so mBare gets it as well; otherwise it would count as drawing
    // hidden by later panels.
    if (mBare) {
        Graphics bare(mBare.get());
        DrawWallOverWindow(bare);
    }
}

// Tries up to 8 repeats to either side and returns the page shift whose border differs least from
// the wall around the window, or 0 for none. For an 800-wide room, 3 repeats are 96 pixels in the
// room's picture and 60 on the page. On a tie the first one tried, further left, stays.
int HelpCanvas::QuietestWallShift() const
{
    // The wall moved by whole repeats keeps the band in step with the wall
    // around the window, and the same rows keep its shading from top to bottom.
    const Rect cover = Window();
    const Rect source = WindowSource();
    int best = 0;
    double bestSeam = 0;
    for (int repeats = -8; repeats <= 8; ++repeats) {
        const int shift = repeats * WallRepeat();
        // Decorations are tested in the room picture's coordinates, the page limits below in page
        // pixels.
        const Rect taken(source.mX + repeats * kWallRepeat, source.mY, source.mWidth, source.mHeight);
        const bool clear = std::none_of(
            std::begin(RoomLayout::kDecorations), std::end(RoomLayout::kDecorations),
            [&](const RoomLayout::Box& box) { return !WithShadow(box).Intersection(taken).IsEmpty(); });
        // Zero repeats would copy the window onto itself.
        if (repeats == 0 || !clear || cover.mX + shift < 0 || cover.mX + cover.mWidth + shift > mWall->GetWidth())
            continue;
        const double seam = SeamDifference(*mWall, cover, WallRepeat(), shift);
        if (best == 0 || seam < bestSeam) {
            best = shift;
            bestSeam = seam;
        }
    }
    return best;
}

// Copies from mWall and not from the page, so panels and pictures already drawn are not carried
// along. Needs mWall and mWallShift set by HideWindowUnder.
void HelpCanvas::DrawWallOverWindow(Graphics& g) const
{
    const Rect cover = Window();
    g.DrawImage(mWall.get(), cover.mX, cover.mY, Rect(cover.mX + mWallShift, cover.mY, cover.mWidth, cover.mHeight));
}

int HelpCanvas::WallRepeat() const
{
    return RoomX(kWallRepeat);
}

// Rounds down: in an 800-wide room, 32 becomes 20 and 100 becomes 62.
int HelpCanvas::RoomX(int x) const
{
    return x * 500 / mRoomWidth;
}

// The counter's row, 237 in a 600-high room, comes back to the counterY given to Room. Without a
// room the divisor is 1.
int HelpCanvas::PageY(int y) const
{
    return mRoomTop + y * mRoomHeight / std::max(1, mRoom ? mRoom->GetHeight() : 1);
}

Rect HelpCanvas::WindowSource()
{
    return WithShadow(RoomLayout::kOutlook);
}

Rect HelpCanvas::Window() const
{
    const Rect source = WindowSource();
    // Both edges are converted and then subtracted, so they land where the room's own points do.
    // For x 102 and width 50 in an 800-wide room the edges are 63 and 95, a width of 32; scaling
    // the width alone would give 31.
    const int top = PageY(source.mY), bottom = PageY(source.mY + source.mHeight);
    const int left = RoomX(source.mX), right = RoomX(source.mX + source.mWidth);
    return Rect(left, top, right - left, bottom - top);
}

// The bare board in page coordinates, without the shadow margin that Window includes.
Rect HelpCanvas::NameBoard() const
{
    const RoomLayout::Box& board = RoomLayout::kNameBoard;
    const int left = RoomX(board.x), top = PageY(board.y);
    return Rect(left, top, RoomX(board.x + board.w) - left, PageY(board.y + board.h) - top);
}

// The room as it stands now, with neither panels nor pictures, for mWall and mBare.
void HelpCanvas::DrawRoomOnly(Graphics& g) const
{
    if (mRoom)
        g.DrawImageStretched(mRoom, 0, mRoomTop, 500, mRoomHeight);
    if (mWindowHidden)
        DrawWallOverWindow(g);
}

void HelpCanvas::Heading(const char* text)
{
    Font* font = mHeadingFont.get();
    if (!font)
        return;
    // 14 pixels on either side: a text 120 wide gives a panel of 148 starting at x 176, centred on
    // the page.
    const int w = font->StringWidth(text) + 2 * 14;
    const int h = font->GetHeight() + 8;
    // A panel as wide as the heading, so that the room's name board beside
    // it shows whole; no window half under it.
    const Rect band((500 - w) / 2, 0, w, 4 + h);
    DrawPanel(band);
    mG.SetFont(font);
    mG.SetColor(Color(kHeadingInk));
    mG.DrawString(text, band.mX + 14, 4 + 4 + font->GetAscent());
}

// Returns the y just below the panel, so that calls can be stacked; without a font it returns y
// unchanged.
int HelpCanvas::Text(const char* text, int x, int y, int w, bool bold)
{
    Font* font = bold ? mBoldFont.get() : mTextFont.get();
    if (!font)
        return y;
    const int inner = w - 2 * kPad;
    // Measured in the font it is drawn in: the bold one is wider and wraps sooner.
    mG.SetFont(font);
    // Leaves 5 pixels above and below the text: a wrapped height of 40 gives a panel of 50, with
    // the text starting at y + 5.
    const int h = mG.MeasureWrappedHeight(inner, text, font->GetLineSpacing()) + 2 * kPad - 2;
    DrawPanel(Rect(x, y, w, h));
    mG.SetColor(Color(kInk));
    mG.DrawStringWrapped(Rect(x + kPad, y + kPad - 1, inner, 0), text, font->GetLineSpacing(), -1);
    return y + h;
}

// One unwrapped bold line on a panel centred on cx, with its top at y and 3 pixels above and
// below.
void HelpCanvas::Label(const char* text, int cx, int y)
{
    Font* font = mBoldFont.get();
    if (!font)
        return;
    const int w = font->StringWidth(text) + 2 * kPad;
    DrawPanel(Rect(cx - w / 2, y, w, font->GetHeight() + 6));
    mG.SetFont(font);
    mG.SetColor(Color(kInk));
    mG.DrawString(text, cx - w / 2 + kPad, y + 3 + font->GetAscent());
}

// Centres the element on (cx, cy). The scale is set first because the measured rectangle depends
// on it. The element keeps its new position, which MachineWithProduct reads afterwards.
void HelpCanvas::Place(Element& element, int cx, int cy, float scale)
{
    element.mScale = scale;
    element.ResetPosition();
    const Rect r = element.GetScaledRect();
    element.SetScaledRectPosition(cx - r.mWidth / 2, cy - r.mHeight / 2);
    Drawn("a picture", [&] { element.DrawScaledNoShadow(mG); });
}

void HelpCanvas::Item(int cx, int cy, float scale, std::initializer_list<ItemType> types)
{
    std::vector<ItemType> list(types);
    // MakeCombinedItem takes five types: missing ones are filled with ITEM_TYPE_NONE, and any
    // beyond the fifth are dropped.
    list.resize(5, ITEM_TYPE_NONE);
    RefHandle<Kova::Item> item = MakeCombinedItem(list[0], list[1], list[2], list[3], list[4]);
    if (item)
        Place(*item, cx, cy, scale);
}

void HelpCanvas::Machine(int type, int cx, int cy, float scale)
{
    RefHandle<Station> station = CreateStation(type);
    if (station)
        Place(*station, cx, cy, scale);
}

void HelpCanvas::MachineWithProduct(int type, int cx, int cy, float scale, ItemType product)
{
    RefHandle<Station> station = CreateStation(type);
    RefHandle<Kova::Item> item = MakeCombinedItem(product, ITEM_TYPE_NONE, ITEM_TYPE_NONE, ITEM_TYPE_NONE,
                                                  ITEM_TYPE_NONE);
    if (!station)
        return;
    // Has to come before the position is read, since it moves the station. The product is drawn
    // second and so lies on top.
    Place(*station, cx, cy, scale);
    if (!item)
        return;
    // A machine's product stands at the machine's own position, and both
    // scale about that point.
    const FPoint at = station->GetPosition();
    item->mScale = scale;
    item->SetPosition(at.mX, at.mY);
    Drawn("a machine's product", [&] { item->DrawScaledNoShadow(mG); });
}

// Anchored by the foot, so customers of different heights stand on one line: a cell of 100 x 150
// at scale 0.5 is drawn 50 x 75, from bottom - 75 down.
void HelpCanvas::Customer(Image* strip, int cell, int cx, int bottom, float scale)
{
    if (!strip)
        return;
    const int w = int(float(strip->GetCellWidth()) * scale);
    const int h = int(float(strip->GetCellHeight()) * scale);
    Drawn("a customer", [&] { mG.DrawImageCellStretched(strip, Rect(cx - w / 2, bottom - h, w, h), cell); });
}

// Takes the top left corner and the whole image, where Picture takes the centre and a single cell.
void HelpCanvas::PictureAt(Image* image, int x, int y, float scale)
{
    if (!image)
        return;
    Drawn("a picture", [&] {
        mG.DrawImageStretched(image, x, y, int(float(image->GetWidth()) * scale),
                              int(float(image->GetHeight()) * scale));
    });
}

void HelpCanvas::Picture(Image* image, int cx, int cy, float scale, int cell)
{
    if (!image)
        return;
    const int w = int(float(image->GetCellWidth()) * scale);
    const int h = int(float(image->GetCellHeight()) * scale);
    Drawn("a picture", [&] { mG.DrawImageCellStretched(image, Rect(cx - w / 2, cy - h / 2, w, h), cell); });
}

void HelpCanvas::Symbol(const char* text, int cx, int cy)
{
    // The game's own font and not the recoloured copy, as a sign stands on the room without a
    // panel.
    Font* font = FONT_LABEL;
    if (!font)
        return;
    // Twice the label font: the signs must read at a glance between pictures.
    Drawn("a sign", [&] {
        // Scaling about the centre lets the string be laid out at its normal size around (cx, cy);
        // the pop below must match, or later drawing would be doubled too.
        mG.PushScaleAbout(2.0f, 2.0f, float(cx), float(cy));
        mG.SetFont(font);
        mG.SetColor(Color(0x202020u));
        mG.DrawString(text, cx - font->StringWidth(text) / 2, cy + font->GetAscent() / 2 - 1);
        mG.PopTransform();
    });
}

void HelpCanvas::Arrow(int x0, int y0, int x1, int y1)
{
    const double dx = x1 - x0, dy = y1 - y0;
    // At least 1, so that two equal points do not divide by zero.
    const double length = std::max(1.0, std::sqrt(dx * dx + dy * dy));
    const double ux = dx / length, uy = dy / length;
    // Turns a distance along the arrow and one across it into a page point: for an arrow pointing
    // right, at(10, 4) is (x0 + 10, y0 + 4).
    auto at = [&](double along, double side) {
        return Point(int(std::lround(x0 + ux * along - uy * side)), int(std::lround(y0 + uy * along + ux * side)));
    };
    // The head takes 18 pixels but no more than half the arrow: 18 of 100, 10 of 20.
    const double head = std::min(18.0, length / 2);
    auto shape = [&](double half, double headHalf, double extend) {
        return std::array<Point, 7>{at(-extend, -half),     at(length - head, -half),    at(length - head, -headHalf),
                                    at(length + extend, 0), at(length - head, headHalf), at(length - head, half),
                                    at(-extend, half)};
    };
    // The dark shape is 2.5 wider on each side of the shaft and 2.5 longer at both ends, and is
    // drawn first to leave a rim. The fill's tip is exactly (x1, y1).
    const auto outline = shape(6.5, 13.5, 2.5);
    const auto fill = shape(4, 10, 0);
    Drawn("an arrow", [&] {
        mG.SetColor(Color(0x5A2A10u));
        mG.FillPolygonAA(outline.data(), 7, false);
        mG.SetColor(Color(0xFFC830u));
        mG.FillPolygonAA(fill.data(), 7, false);
    });
}

// The mean colour difference along the patch's border if it were filled from shift pixels to the
// side; smaller means a less visible seam. It is 0 when no pair lies on the picture, the same as
// for a perfect match.
double SeamDifference(MemoryImage& image, const Rect& patch, int repeat, int shift)
{
    const int w = image.GetWidth(), h = image.GetHeight();
    const uint32_t* bits = image.GetBits();
    auto on = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h; };
    double sum = 0;
    int pairs = 0;
    // Each border pixel of the patch with the wall the given step out of it.
    auto pair = [&](int x, int y, int dx, int dy) {
        // Pairs with a pixel off the picture are left out of both the sum and the count, so a
        // patch at the page's edge is judged by the rest of its border.
        if (!on(x + shift, y) || !on(x + dx, y + dy))
            return;
        sum += DeltaE(bits[y * w + x + shift], bits[(y + dy) * w + x + dx]);
        ++pairs;
    };
    const int right = patch.mX + patch.mWidth - 1, bottom = patch.mY + patch.mHeight - 1;
    for (int x = patch.mX; x <= right; ++x) {
        pair(x, patch.mY, 0, -1);
        pair(x, bottom, 0, 1);
    }
    // Across the sides the wall's own pattern has edges of its own, one of
    // which may fall on the border: the wall a whole repeat out is what the
    // side's pixel must match.
    for (int y = patch.mY; y <= bottom; ++y) {
        // With the patch at x 100, repeat 20 and shift 40, the left side compares column 140 with
        // column 80.
        pair(patch.mX, y, -repeat, 0);
        pair(right, y, repeat, 0);
    }
    return pairs > 0 ? sum / pairs : 0;
}

void HelpCanvas::OrderBubble(int tx, int ty, std::initializer_list<ItemType> types)
{
    // The board's speech bubble, its tail's tip a tenth in from its left.
    // Its picture belongs to the help's own group, which is not loaded here.
    Image* bubble = IMAGE_HELP_ORDERBUBBLE;
    if (!bubble && gKovaApp && gKovaApp->mResourceManager)
        bubble = ResourceIds::LoadImageById(*gKovaApp->mResourceManager, IMAGE_HELP_ORDERBUBBLE_ID);
    if (!bubble)
        return;
    const int w = bubble->GetCellWidth();
    const int h = bubble->GetCellHeight();
    // (tx, ty) is the tail's tip, so the bubble lies above it: at 120 x 100 it starts 12 left of
    // tx and 100 above ty.
    const int x = tx - w / 10, y = ty - h;
    Drawn("an order bubble", [&] { mG.DrawImageCell(bubble, x, y, 0); });
    // Centred across but two fifths of the way down, as the tail takes up the bottom of the
    // picture.
    Item(x + w / 2, y + h * 2 / 5, 0.8f, types);
}

} // namespace Kova
