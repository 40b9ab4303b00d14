#include <gtest/gtest.h>

#include <string>

#include "tools/datacheck/DishGlance.h"
#include "tools/datacheck/DishPairs.h"

namespace {

using DataCheck::Pixels;

// A 60 x 40 clear picture holding a pale 40 x 20 plate with a brown 2 px grid
// over it, the grid's lines starting at `phase`.
Pixels GridPlate(int phase)
{
    Pixels p;
    p.mWidth = 60;
    p.mHeight = 40;
    p.mArgb.assign(size_t(60 * 40), 0u);
    for (int y = 16; y < 36; ++y)
        for (int x = 10; x < 50; ++x)
            p.mArgb[size_t(y) * 60 + size_t(x)] = (x + phase) % 4 < 2 ? 0xFFE4A646u : 0xFF8A5A20u;
    return p;
}

void Fill(Pixels& p, int x0, int y0, int w, int h, uint32_t argb)
{
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            p.mArgb[size_t(y) * size_t(p.mWidth) + size_t(x)] = argb;
}

} // namespace

// A glance finds one part large enough to see: not specks, not the same
// texture at another phase, nor a topping smaller than a badge.
TEST(DishGlance, FindsOnePartLargeEnoughToSee)
{
    const Pixels plain = GridPlate(0);
    Pixels specks = plain, small = plain, part = plain;
    for (int i = 0; i < 10; ++i)
        Fill(specks, 12 + 4 * i, 18 + (i % 3) * 6, 1, 1, 0xFF30C030u); // green specks all over
    Fill(small, 24, 22, 5, 5, 0xFF30C030u);                             // a 5 x 5 px green heap
    Fill(part, 24, 22, 7, 7, 0xFF30C030u);                              // a 7 x 7 px green heap
    struct Case {
        const char* what;
        Pixels other;
        bool apart;
    };
    const Case cases[] = {
        {"the same dish", plain, false},
        {"its grid at another phase", GridPlate(1), false},
        {"a sprinkle of specks", specks, false},
        {"a heap smaller than a badge", small, false},
        {"a heap larger than a badge", part, true},
    };
    for (const Case& c : cases) {
        const DataCheck::DishGlance glance = DataCheck::GlanceAtDishes(plain, c.other);
        EXPECT_EQ(glance.TellsApart(), c.apart) << c.what << ": largest part " << glance.mPartPixels << " px, core "
                                                << glance.mPartCore << ", Delta E " << glance.mPartDeltaE;
    }
}

// The pair check holds the glance too: a pair whose dishes differ only in
// specks over the whole picture fails as alike.
TEST(DishGlance, PairCheckFailsWithoutAPart)
{
    DataCheck::MealDishes meal;
    meal.mMeal = "dinner";
    Pixels specks = GridPlate(0);
    for (int i = 0; i < 40; ++i)
        Fill(specks, 11 + (i * 7) % 38, 17 + (i * 5) % 18, 2, 2, 0xFF30C030u);
    meal.mDishes.push_back({"Plain", "Plain", GridPlate(0), GridPlate(0), 1, {}});
    meal.mDishes.push_back({"Specked", "Specked", specks, specks, 1, {}});
    int pairs = 0;
    DataCheck::ForEachDishPair(meal, [&](const auto&, const auto&, const DataCheck::DishPairLook& look) {
        ++pairs;
        EXPECT_TRUE(look.mCrowded.TellsApart()) << "the specks fill patches over the whole dish";
        EXPECT_FALSE(look.TellsApart()) << DataCheck::Describe(look);
    });
    EXPECT_EQ(pairs, 1);
}
