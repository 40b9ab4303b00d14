#pragma once
// Every kitchen the levels use, built through the game's own layout reader
// with every station switched on (each level switches on some of them, at
// the same places), and where each station's pieces show on the screen.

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
    // "(x,y wxh)"
    [[nodiscard]] std::string Describe() const
    {
        return "(" + std::to_string(mX) + "," + std::to_string(mY) + " " + std::to_string(mW) + "x" +
               std::to_string(mH) + ")";
    }
};

// One picture of a station as the board draws it: the box of its solid pixels.
struct KitchenPiece {
    std::string mStation; // the layout's id, or the element's kind
    std::string mPiece;   // "picture", "saucer", "pour", "light" or "freezer"
    ScreenBox mBox;
};

// One dish as it shows on the work table and as it shows at each place
// where items wait, packed one spacing apart, at the belt's end.
struct WaitingDish {
    std::string mDish;
    ScreenBox mOnTable;
    std::vector<ScreenBox> mWaiting; // the end's place first
};

struct KitchenLayout {
    std::string mFile; // below levels/
    std::string mMeal; // the meal whose dishes its work table builds
    std::vector<KitchenPiece> mPieces;
    std::vector<WaitingDish> mWaitingDishes;
};

// Reads levels/Game.xml and levels/GameExp.xml for the layout files their
// levels use and builds each; false with the reason when a file or the
// pictures do not load.
[[nodiscard]] bool DrawKitchens(const DataTable::ResourceTable& table, const std::string& dataFolder,
                                std::vector<KitchenLayout>& kitchens, std::string& error);

} // namespace DataCheck
