#include "game/board/OrderLineLayout.h"

#include "game/app/DerivedImages.h"
#include "game/board/ShownBadges.h"
#include "game/items/ComplexItem.h"
#include "game/items/Item.h"
#include "game/items/ItemCoords.h"
#include "game/items/ItemTypeUtils.h"
#include "game/resources/ResourceIds.h"
#include "KovaAppFramework/graphics/CalcBoundsImage.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/Image.h"

#include <algorithm>
#include <cmath>

namespace Kova {

namespace {

// Room between two lines laid out side by side or above one another.
constexpr int kGap = 4;

// The speech bubble picture's rows above and below its plain middle: the
// rounded top, and the rounded bottom with the tail.
constexpr int kBubbleTopRows = 20;
constexpr int kBubbleBottomRows = 40;

void DrawCheckMark(Graphics& g, float x, float y)
{
    if (Image* check = IMAGE_CHECKMARK)
        g.DrawImage(check, static_cast<int>(x + 5) - check->GetWidth() / 2, static_cast<int>(y + 5) - check->GetHeight());
}

void AddShownBadge(Item& item, int dx, int dy, float scale, const FPoint& about, std::vector<ShownBadge>& shown)
{
    if (item.IsComplex()) {
        // A dish's parts stand relative to it, as it draws them.
        for (const RefHandle<Item>& part : static_cast<ComplexItem&>(item).mParts)
            AddShownBadge(*part, dx + TruncPos(item.mX), dy + TruncPos(item.mY), scale, about, shown);
        return;
    }
    if (item.mDisplayType == ITEM_TYPE_NONE)
        return;
    const ItemCoords& coords = GetItemCoords(item.mDisplayType);
    if (!coords.mBadge || coords.mBadgeSize <= 0)
        return;
    const Point origin = item.GetPictureOrigin();
    const float cx = about.mX + scale * (float(dx + origin.mX + coords.mBadgeX) - about.mX);
    const float cy = about.mY + scale * (float(dy + origin.mY + coords.mBadgeY) - about.mY);
    const float painted = scale * float(coords.mBadgeSize);
    const ResourceId id = coords.mBadge == 'L' ? IMAGE_FOOD_SIZEBADGE_L_ID : IMAGE_FOOD_SIZEBADGE_S_ID;
    Image* picture = ResourceIds::GetImageById(id);
    if (painted >= float(kReadableBadgePx) || !picture) {
        const int side = static_cast<int>(std::lround(painted));
        const Rect box(static_cast<int>(std::lround(cx - painted / 2)), static_cast<int>(std::lround(cy - painted / 2)),
                       side, side);
        shown.push_back({box, RESOURCE_ID_NONE, Point()});
        return;
    }
    const Point at(static_cast<int>(std::lround(cx - float(picture->GetWidth()) / 2)),
                   static_cast<int>(std::lround(cy - float(picture->GetHeight()) / 2)));
    Rect box = VisibleArea(picture, 0);
    box.mX += at.mX;
    box.mY += at.mY;
    shown.push_back({box, id, at});
}

} // namespace

std::vector<ShownBadge> ShownBadges(OrderLine& line, const FPoint& about)
{
    std::vector<ShownBadge> shown;
    AddShownBadge(*line.mItem, 0, 0, line.mScale, about, shown);
    return shown;
}

namespace {

// The copies drawn at the line's scale into `scaled`; with `plain` (the
// same place unscaled) each copy's badges that the scale would draw too
// small to read are drawn over it at the badge picture's own size.
void DrawCopies(Graphics& scaled, Graphics* plain, OrderLine& line, int landed, bool effects)
{
    Item& item = *line.mItem;
    const int copies = line.mWanted;
    const bool mark = item.mHighlighted;
    const FPoint about(item.mX, item.mY);
    ForEachCopy(line, [&](int i) {
        item.mHighlighted = mark && i == landed;
        const bool gray = gDrawItemsGray;
        gDrawItemsGray = i < landed;
        item.Draw(scaled);
        if (plain)
            for (const ShownBadge& badge : ShownBadges(line, about))
                if (Image* picture = GetGrayImage(badge.mPicture, gDrawItemsGray))
                    plain->DrawImage(picture, badge.mAt.mX, badge.mAt.mY);
        gDrawItemsGray = gray;
        if (effects && i == copies - 1 && i >= landed)
            item.DrawEffects(scaled);
    });
}

Rect Offset(Rect r, float x, float y)
{
    r.mX += static_cast<int>(x);
    r.mY += static_cast<int>(y);
    return r;
}

bool Inside(const Rect& r, const Rect& outer)
{
    return r.mX >= outer.mX && r.mY >= outer.mY && r.mX + r.mWidth <= outer.mX + outer.mWidth &&
           r.mY + r.mHeight <= outer.mY + outer.mHeight;
}

// Pictures keep a few transparent pixels round what they show: boxes that
// overlap by no more than that do not cover one another, and the layout's
// own places may reach that far past the inside.
constexpr int kPictureMargin = 2;
constexpr int kPlacedSlack = 3;

bool Overlap(const Rect& a, const Rect& b)
{
    const Rect both = a.Intersection(b);
    return both.mWidth > kPictureMargin && both.mHeight > kPictureMargin;
}

// The layout's own places may use the picture's margin round the inside.
Rect Grown(const Rect& r, int by) { return Rect(r.mX - by, r.mY - by, r.mWidth + 2 * by, r.mHeight + 2 * by); }

struct Measured
{
    OrderLine* mLine;
    Rect mBox; // relative to the item's position
};

bool FitsAsPlaced(const std::vector<Measured>& lines, const Rect& inside)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        const Item& item = *lines[i].mLine->mItem;
        const Rect a = Offset(lines[i].mBox, item.mX, item.mY);
        if (!Inside(a, Grown(inside, kPlacedSlack)))
            return false;
        for (size_t j = i + 1; j < lines.size(); ++j) {
            const Item& other = *lines[j].mLine->mItem;
            if (Overlap(a, Offset(lines[j].mBox, other.mX, other.mY)))
                return false;
        }
    }
    return true;
}

struct RowsSize
{
    int mWidth = 0;
    int mHeight = 0;
};

RowsSize SizeOfRows(const std::vector<Measured>& lines, const std::vector<std::vector<int>>& rows)
{
    RowsSize size;
    for (const std::vector<int>& row : rows) {
        int width = 0, height = 0;
        for (int i : row) {
            width += lines[size_t(i)].mBox.mWidth + (width > 0 ? kGap : 0);
            height = std::max(height, lines[size_t(i)].mBox.mHeight);
        }
        size.mWidth = std::max(size.mWidth, width);
        size.mHeight += height + (size.mHeight > 0 ? kGap : 0);
    }
    return size;
}

float ScaleToFit(const RowsSize& size, const Rect& inside)
{
    if (size.mWidth <= 0 || size.mHeight <= 0)
        return 1.0f;
    return std::min({1.0f, float(inside.mWidth) / float(size.mWidth), float(inside.mHeight) / float(size.mHeight)});
}

// Each row centred, its lines side by side on a common bottom line; the
// rows above one another, the whole centred in the inside.
void PlaceRows(std::vector<Measured>& lines, const std::vector<std::vector<int>>& rows, const Rect& inside, float s)
{
    const RowsSize size = SizeOfRows(lines, rows);
    float y = float(inside.mY) + (float(inside.mHeight) - s * float(size.mHeight)) / 2.0f;
    for (const std::vector<int>& row : rows) {
        const RowsSize one = SizeOfRows(lines, {row});
        float x = float(inside.mX) + (float(inside.mWidth) - s * float(one.mWidth)) / 2.0f;
        for (int i : row) {
            Measured& m = lines[size_t(i)];
            const float left = x, top = y + s * float(one.mHeight - m.mBox.mHeight);
            // The box's top-left lands on (left, top) once drawn scaled about the position.
            m.mLine->mScale = s;
            m.mLine->mItem->SetXY(std::ceil(left - s * float(m.mBox.mX)), std::ceil(top - s * float(m.mBox.mY)));
            x += s * float(m.mBox.mWidth + kGap);
        }
        y += s * float(one.mHeight + kGap);
    }
}

// The rows that draw the lines largest, with the least growth (up to
// `most`) that brings them to the `readable` scale, or all of it when none
// does.
struct RowChoice
{
    const std::vector<std::vector<int>>* mRows = nullptr;
    float mScale = 0;
    BubbleGrowth mGrowth;
};

RowChoice BestRows(const std::vector<Measured>& lines, const std::vector<std::vector<std::vector<int>>>& rowChoices,
                   const Rect& inside, float readable, BubbleGrowth most)
{
    RowChoice best;
    for (const auto& rows : rowChoices) {
        const RowsSize size = SizeOfRows(lines, rows);
        const int needed = static_cast<int>(std::ceil(readable * float(size.mHeight))) - inside.mHeight;
        BubbleGrowth growth{std::clamp(needed, 0, most.mUp)};
        const float s = ScaleToFit(size, GrownInside(inside, growth));
        // Rows held back by the bubble's width use only the height they fill.
        const int used = static_cast<int>(std::ceil(s * float(size.mHeight))) - inside.mHeight;
        growth.mUp = std::clamp(used, 0, growth.mUp);
        const bool better = s > best.mScale + 0.001f ||
                            (s > best.mScale - 0.001f && best.mRows && growth.mUp < best.mGrowth.mUp);
        if (better)
            best = {&rows, s, growth};
    }
    return best;
}

// The scale that keeps the lines and their largest line readable (a size
// badge too small to read is drawn over, see AddShownBadge).
float ReadableScale(const std::vector<Measured>& lines)
{
    int largest = 0;
    for (const Measured& m : lines)
        largest = std::max({largest, m.mBox.mWidth, m.mBox.mHeight});
    return largest > 0 ? std::clamp(float(kReadableDishPx) / float(largest), kReadableScale, 1.0f) : kReadableScale;
}

} // namespace

void DrawOrderLine(Graphics& g, OrderLine& line, int landed)
{
    Item& item = *line.mItem;
    const float x = item.mX, y = item.mY;
    Graphics scaled(g);
    if (line.mScale != 1.0f)
        scaled.PushScaleAbout(line.mScale, line.mScale, x, y);
    DrawCopies(scaled, &g, line, landed, true);
    if (landed == line.mWanted)
        DrawCheckMark(scaled, x, y);
}

Rect MeasureOrderLine(OrderLine& line)
{
    if (!line.mItem)
        return Rect();
    Item& item = *line.mItem;
    const float x = item.mX, y = item.mY;
    item.SetXY(0, 0);
    CalcBoundsImageEx bounds;
    DrawCopies(*bounds.mGraphics, nullptr, line, 0, false);
    DrawCheckMark(*bounds.mGraphics, 0, 0);
    item.SetXY(x, y);
    return bounds.mHasBounds ? bounds.GetBoundsRect() : Rect();
}

std::vector<std::vector<std::vector<int>>> OrderRowChoices(int n, bool mainDish)
{
    switch (n) {
    case 1: return {{{0}}};
    case 2: return {{{0, 1}}, {{0}, {1}}};
    case 3:
        if (mainDish)
            return {{{0, 1}, {2}}, {{0, 1, 2}}};
        return {{{0, 1, 2}}, {{0, 1}, {2}}};
    case 4:
        // Two rows of two halve a tall cup: tall narrow lines (cups, side
        // boxes) keep twice the size side by side in one row.
        return {{{0, 1}, {2, 3}}, {{0, 1, 2, 3}}};
    default: {
        // Five lines (a clown's order): two rows.
        std::vector<std::vector<int>> rows(2);
        for (int i = 0; i < n; ++i)
            rows[i < (n + 1) / 2 ? 0 : 1].push_back(i);
        return {rows};
    }
    }
}

void DrawSpeechBubble(Graphics& g, Image* bubble, int x, int y, int up)
{
    if (up <= 0) {
        g.DrawImage(bubble, x, y);
        return;
    }
    const int w = bubble->GetWidth(), h = bubble->GetHeight();
    const int middle = h - kBubbleTopRows - kBubbleBottomRows;
    g.DrawImage(bubble, x, y - up, Rect(0, 0, w, kBubbleTopRows));
    g.DrawImageStretched(bubble, Rect(x, y - up + kBubbleTopRows, w, middle + up), Rect(0, kBubbleTopRows, w, middle));
    g.DrawImage(bubble, x, y + h - kBubbleBottomRows, Rect(0, h - kBubbleBottomRows, w, kBubbleBottomRows));
}

int RoomAboveBubble(const Rect& bubble, const std::vector<Rect>& pieces)
{
    int room = kMostBubbleGrowthUp;
    for (const Rect& piece : pieces) {
        const bool besideIt = piece.mX + piece.mWidth < bubble.mX || bubble.mX + bubble.mWidth < piece.mX;
        const int bottom = piece.mY + piece.mHeight;
        // A piece the ungrown bubble meets already stands beside or behind it.
        if (!piece.IsEmpty() && !besideIt && bottom < bubble.mY)
            room = std::min(room, bubble.mY - bottom - 1);
    }
    return std::max(room, 0);
}

Rect GrownInside(const Rect& inside, BubbleGrowth growth)
{
    return Rect(inside.mX, inside.mY - growth.mUp, inside.mWidth, inside.mHeight + growth.mUp);
}

BubbleGrowth FitOrderLines(OrderLine* lines, int n, const std::vector<std::vector<std::vector<int>>>& rowChoices,
                           const Rect& inside, BubbleGrowth mostGrowth)
{
    std::vector<Measured> measured;
    for (int i = 0; i < n; ++i) {
        lines[i].mScale = 1.0f;
        const Rect box = MeasureOrderLine(lines[i]);
        if (box.IsEmpty())
            return {}; // nothing to measure it by (no item, or no pictures)
        measured.push_back({&lines[i], box});
    }
    if (FitsAsPlaced(measured, inside))
        return {};
    const float readable = ReadableScale(measured);
    const RowChoice plain = BestRows(measured, rowChoices, inside, readable, {});
    const RowChoice grown =
        plain.mScale < readable ? BestRows(measured, rowChoices, inside, readable, mostGrowth) : plain;
    if (grown.mRows)
        PlaceRows(measured, *grown.mRows, GrownInside(inside, grown.mGrowth), grown.mScale);
    return grown.mGrowth;
}

} // namespace Kova
