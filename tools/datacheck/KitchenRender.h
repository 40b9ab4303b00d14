#pragma once
// Every kitchen the levels use, built through the game's own layout reader
// with every station switched on (each level switches on some of them, at
// the same places), and where each station's pieces show on the screen.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tools/datatable/ResourceTable.h"

namespace DataCheck {

// A rectangle of the 800 x 600 board.
struct ScreenBox {
    int mX = 0, mY = 0, mW = 0, mH = 0;

    [[nodiscard]] bool IsEmpty() const { return mW <= 0 || mH <= 0; }
    // Whether the two share a pixel or lie edge to edge with no pixel between.
    [[nodiscard]] bool Meets(const ScreenBox& other) const
    {
        return !IsEmpty() && !other.IsEmpty() && mX <= other.mX + other.mW && other.mX <= mX + mW &&
               mY <= other.mY + other.mH && other.mY <= mY + mH;
    }
    // Whether `inner` lies wholly within this box.
    [[nodiscard]] bool Holds(const ScreenBox& inner) const
    {
        return inner.mX >= mX && inner.mY >= mY && inner.mX + inner.mW <= mX + mW && inner.mY + inner.mH <= mY + mH;
    }
    // "(x,y wxh)"
    [[nodiscard]] std::string Describe() const
    {
        return "(" + std::to_string(mX) + "," + std::to_string(mY) + " " + std::to_string(mW) + "x" +
               std::to_string(mH) + ")";
    }
};

// The smallest box holding both.
inline ScreenBox Union(const ScreenBox& a, const ScreenBox& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    const int x0 = std::min(a.mX, b.mX), y0 = std::min(a.mY, b.mY);
    const int x1 = std::max(a.mX + a.mW, b.mX + b.mW), y1 = std::max(a.mY + a.mH, b.mY + b.mH);
    return {x0, y0, x1 - x0, y1 - y0};
}

// One picture of a station as the board draws it: the box of its solid pixels.
struct KitchenPiece {
    std::string mStation; // the layout's id, or the element's kind
    // "picture", "saucer", "pour", "light" (under a saucer), "lights" (of an
    // oven or pot), "bolt" (the speed power-up's, on an oven, pot or
    // toaster), "button" and "label" (the tip meter's, when it is full),
    // "freezer", "bowl" (the treat tray's, full of treats), "end
    // roller" (the belt's) or "grown bubble" (a counter slot's, grown as far
    // as the board lets it there)
    std::string mPiece;
    ScreenBox mBox;
};

// An item as it shows at one place of the board: its solid pixels.
struct PlacedItem {
    std::string mName; // the type and its parts
    ScreenBox mBox;
    std::vector<bool> mSolid; // mBox's pixels row by row

    [[nodiscard]] bool IsSolid(int x, int y) const
    {
        return x >= mBox.mX && y >= mBox.mY && x < mBox.mX + mBox.mW && y < mBox.mY + mBox.mH &&
               mSolid[size_t(y - mBox.mY) * size_t(mBox.mW) + size_t(x - mBox.mX)];
    }
    // Whether a solid pixel of the one lies on or next to one of the other.
    [[nodiscard]] bool Touches(const PlacedItem& other) const
    {
        if (!mBox.Meets(other.mBox))
            return false;
        for (int y = mBox.mY; y < mBox.mY + mBox.mH; ++y)
            for (int x = mBox.mX; x < mBox.mX + mBox.mW; ++x)
                if (IsSolid(x, y))
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            if (other.IsSolid(x + dx, y + dy))
                                return true;
        return false;
    }
    // Whether a solid pixel lies in the box or next to it.
    [[nodiscard]] bool Touches(const ScreenBox& box) const
    {
        const ScreenBox grown{box.mX - 1, box.mY - 1, box.mW + 2, box.mH + 2};
        if (!mBox.Meets(grown))
            return false;
        for (int y = std::max(mBox.mY, grown.mY); y < std::min(mBox.mY + mBox.mH, grown.mY + grown.mH); ++y)
            for (int x = std::max(mBox.mX, grown.mX); x < std::min(mBox.mX + mBox.mW, grown.mX + grown.mW); ++x)
                if (IsSolid(x, y))
                    return true;
        return false;
    }
};

// Where an item stands while its power-up coins are drawn for the check.
constexpr int kCoinItemX = 400, kCoinItemY = 300;

// A machine as a player reads it, where the board draws it: its body (its
// back pictures), its saucer, its shadow (every pixel it visibly darkens),
// the words on its label and each product it makes, done.
struct MachineFace {
    std::string mStation;
    ScreenBox mBody;
    ScreenBox mSaucer;
    ScreenBox mShadow;
    std::vector<ScreenBox> mLabels;
    std::vector<PlacedItem> mProducts;
};

// Where the picture generator notes the machine pictures' label words, in
// the data folder: "ID x y w h" per line, in picture pixels.
inline constexpr const char* kMachineLabelFile = "images/machines/labels.txt";

struct KitchenLayout {
    std::string mFile; // below levels/
    std::string mMeal; // the meal whose dishes its work table builds
    std::vector<KitchenPiece> mPieces;
    std::vector<MachineFace> mMachines;
    // Every menu dish at its largest, all its parts on, on the work table.
    std::vector<PlacedItem> mTableDishes;
    // Per place where items pack at the belt's end (the end's place first),
    // each item the robot brings for those dishes.
    std::vector<std::vector<PlacedItem>> mWaiting;
    // The belt's band, rails and end roller as the picture generator draws them.
    PlacedItem mBeltBand;
    // Every station but the belt, its robot and the work table (where the
    // belt ends by design), each drawn alone: what a power-up coin riding
    // on the belt must not stand on.
    std::vector<PlacedItem> mStationShapes;
    // The belt's points, where its items stand as they ride.
    std::vector<std::pair<int, int>> mBeltPlaces;
    // Per item the belt can bring with a power-up, the coins it shows as
    // the belt draws them, every kind and every cel together, for the item
    // standing at (kCoinItemX, kCoinItemY).
    std::vector<PlacedItem> mCoins;
    // Each counter slot's order bubble at its picture's size, by the slot's
    // name (the station of its "grown bubble" piece): what it meets ungrown
    // it may cover more of grown.
    std::map<std::string, ScreenBox> mUngrownBubbles;
};

// Reads levels/Game.xml and levels/GameExp.xml for the layout files their
// levels use and builds each; false with the reason when a file or the
// pictures do not load.
[[nodiscard]] bool DrawKitchens(const DataTable::ResourceTable& table, const std::string& dataFolder,
                                std::vector<KitchenLayout>& kitchens, std::string& error);

} // namespace DataCheck
