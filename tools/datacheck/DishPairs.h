#pragma once
// The dishes of each meal's menu as a customer's order bubble draws them:
// every dish the meal's menu files can make (with each topping the menu may
// put on it, and a dish of one part twice also with that part once, as a
// player who forgot the second holds it out), drawn at the scale the bubble
// gives it alone and at the scale of the meal's most crowded bubble; and how
// far apart two of them look there.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tools/datacheck/DishGlance.h"
#include "tools/datacheck/ItemLook.h"
#include "tools/datacheck/PictureChecks.h"

namespace DataCheck {

// The most lines one order bubble holds.
constexpr int kMostOrderLines = 4;

struct DishPicture {
    std::string mName; // the dish type and its parts, as the menu names them
    std::string mKey;  // the dish type and its parts in a fixed order: equal keys are one dish
    Pixels mAlone;     // alone in a bubble, at the scale the bubble gives it
    Pixels mCrowded;   // in the meal's most crowded bubble
    float mAloneScale = 1;
    // What keeps the dish from being the one the menu asks for: each listed
    // part the dish refuses ("holds no SausagePatty"), each part it holds
    // that its picture does not show ("does not show Bacon").
    std::vector<std::string> mPartFaults;
};

// One line of an order bubble and the size the bubble draws it at.
struct BubbleLine {
    std::string mName;
    float mWidth = 0, mHeight = 0;
};

struct MealDishes {
    std::string mMeal;
    float mCrowdedScale = 1;               // the scale of the meal's most crowded bubble
    std::vector<BubbleLine> mCrowdedLines; // what that bubble holds
    std::vector<DishPicture> mDishes;
};

struct DishPairLook {
    DishLook mAlone;   // each alone in a bubble
    DishLook mCrowded; // both in the meal's most crowded bubble
    DishGlance mGlance; // the part that tells them apart there
    float mCrowdedScale = 1;

    [[nodiscard]] bool TellsApart() const
    {
        return mAlone.TellsApart() && mCrowded.TellsApart() && mGlance.TellsApart();
    }
};

// Calls back with every two dishes of the meal and how far apart they look.
void ForEachDishPair(const MealDishes& meal,
                     const std::function<void(const DishPicture&, const DishPicture&, const DishPairLook&)>& visit);

// Pairs of dishes known to read alike still, each waiting for its pictures
// to be redrawn: one "meal | dish | dish" a line (dishes named as
// DishPicture::mName), '#' starts a comment. The checker fails a listed pair
// that reads apart, so the list only ever shrinks.
class KnownAlike {
public:
    // False with the reason (naming the file and line) when it cannot be read.
    [[nodiscard]] bool Read(const std::string& path, std::string& error);
    [[nodiscard]] bool Has(const std::string& meal, const std::string& a, const std::string& b) const;
    // Adds a pair, in either order.
    void Add(const std::string& meal, const std::string& a, const std::string& b);

private:
    std::set<std::string> mPairs;
};

// "crowded (scale 0.45): Delta E 2.3, 94 px clearly apart (4.1%), 20 px in patches; largest part apart
// 12 px (core 0, Delta E 31.0); alone: ..."
[[nodiscard]] std::string Describe(const DishPairLook& look);

} // namespace DataCheck
