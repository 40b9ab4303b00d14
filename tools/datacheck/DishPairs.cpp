#include "tools/datacheck/DishPairs.h"

#include <cstdio>

namespace DataCheck {

namespace {

std::string DescribeOne(const DishLook& look)
{
    char text[160];
    std::snprintf(text, sizeof text, "Delta E %.1f, %d px clearly apart, %d in patches (%.1f%% of %d drawn)",
                  look.mMeanDeltaE, look.mClearPixels, look.mPatchPixels, look.PatchShare() * 100, look.mDrawnPixels);
    return text;
}

} // namespace

void ForEachDishPair(const MealDishes& meal,
                     const std::function<void(const DishPicture&, const DishPicture&, const DishPairLook&)>& visit)
{
    for (size_t i = 0; i < meal.mDishes.size(); ++i)
        for (size_t j = i + 1; j < meal.mDishes.size(); ++j) {
            const DishPicture &a = meal.mDishes[i], &b = meal.mDishes[j];
            DishPairLook look;
            look.mAlone = CompareDishPictures(a.mAlone, b.mAlone);
            look.mCrowded = CompareDishPictures(a.mCrowded, b.mCrowded);
            look.mCrowdedScale = meal.mCrowdedScale;
            visit(a, b, look);
        }
}

std::string Describe(const DishPairLook& look)
{
    char scale[40];
    std::snprintf(scale, sizeof scale, "%.2f", double(look.mCrowdedScale));
    return "crowded (scale " + std::string(scale) + "): " + DescribeOne(look.mCrowded) +
           "; alone: " + DescribeOne(look.mAlone);
}

} // namespace DataCheck
