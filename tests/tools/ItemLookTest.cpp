#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "tools/datacheck/DataChecker.h"
#include "tools/datacheck/DishGlance.h"
#include "tools/datacheck/ItemLook.h"
#include "tools/datatable/ResourceTable.h"

namespace {

using DataCheck::Pixels;

constexpr uint32_t kTransparent = 0x00000000u;
constexpr uint32_t kRedInk = 0xFFD02020u;

// A w x h clear picture with a filled rectangle.
Pixels Picture(int w, int h, int rx, int ry, int rw, int rh, uint32_t fill)
{
    Pixels p;
    p.mWidth = w;
    p.mHeight = h;
    p.mArgb.assign(size_t(w) * size_t(h), kTransparent);
    for (int y = ry; y < ry + rh; ++y)
        for (int x = rx; x < rx + rw; ++x)
            p.mArgb[size_t(y) * size_t(w) + size_t(x)] = fill;
    return p;
}

TEST(ItemLook, TellsApartByColourAndShapeAsSeen)
{
    const Pixels base = Picture(30, 30, 5, 5, 10, 10, kRedInk);
    Pixels fewRecoloured = base;
    for (int x = 5; x < 15; ++x)
        fewRecoloured.mArgb[size_t(5) * 30 + size_t(x)] = 0xFF2040D0u; // one row of ten blue
    struct Case {
        const char* what;
        Pixels other;
        bool apart;
    };
    const Case cases[] = {
        {"the same picture", base, false},
        // Where a shape sits in its picture is not something a player sees.
        {"moved by six pixels", Picture(30, 30, 11, 9, 10, 10, kRedInk), false},
        {"in a larger picture", Picture(40, 36, 20, 3, 10, 10, kRedInk), false},
        {"a shade darker", Picture(30, 30, 5, 5, 10, 10, 0xFFC41C1Cu), false},
        {"a garnish of a few pixels", fewRecoloured, false},
        // The same colour in a slightly larger outline: the mean colour does not move.
        {"a pixel larger each way", Picture(30, 30, 4, 4, 12, 12, kRedInk), false},
        {"a blue square", Picture(30, 30, 5, 5, 10, 10, 0xFF2040D0u), true},
        {"half of it blue, moved",
         [&] {
             Pixels p = Picture(30, 30, 0, 0, 0, 0, kRedInk);
             for (int y = 12; y < 22; ++y)
                 for (int x = 12; x < 22; ++x)
                     p.mArgb[size_t(y) * 30 + size_t(x)] = y < 17 ? kRedInk : 0xFF2040D0u;
             return p;
         }(),
         true},
        {"a bright green bar", Picture(30, 30, 2, 12, 26, 4, 0xFF30E040u), true},
        // The same colour at twice the size: a large cup beside a small one.
        {"twice as large", Picture(30, 30, 2, 2, 20, 20, kRedInk), true},
    };
    for (const Case& c : cases) {
        const DataCheck::ItemLook look = DataCheck::CompareItemPictures(base, c.other);
        EXPECT_EQ(look.TellsApart(), c.apart)
            << c.what << ": Delta E " << look.mMeanDeltaE << ", clearly different " << look.mClearShare;
        const DataCheck::ItemLook back = DataCheck::CompareItemPictures(c.other, base);
        EXPECT_NEAR(back.mMeanDeltaE, look.mMeanDeltaE, 1e-9) << c.what;
    }
}

TEST(ItemLook, EmptyPicturesLookAlike)
{
    const Pixels empty = Picture(8, 8, 0, 0, 0, 0, kRedInk);
    EXPECT_FALSE(DataCheck::CompareItemPictures(empty, empty).TellsApart());
    EXPECT_TRUE(DataCheck::CompareItemPictures(empty, Picture(8, 8, 1, 1, 6, 6, kRedInk)).TellsApart());
}

// Two items ordered in one meal that look alike fail; an item and its own
// dish picture are the same food, and items of different meals never meet.
TEST(ItemLook, AlikePairsFailUnlessOneFoodOrApart)
{
    DataTable::ResourceTable table;
    std::string error;
    ASSERT_TRUE(table.Parse("", "t.tsv", error)) << error;
    const Pixels fries = Picture(30, 30, 5, 5, 10, 10, kRedInk);
    const Pixels rings = Picture(30, 30, 6, 5, 10, 10, kRedInk);
    const Pixels egg = Picture(30, 30, 3, 3, 22, 22, 0xFFFFE040u);
    DataCheck::DataChecker checker(table, testing::TempDir());
    checker.CheckItemPairs({{100, "SmallFries", fries},
                            {102, "SmallOnionRings", rings},
                            {43, "EggFried", egg},
                            {234, "EggFried_Plate", egg},
                            {103, "LargeOnionRings", rings}},
                           {{100, 102, 43, 234}, {103}});
    EXPECT_EQ(checker.Failures(),
              (std::vector<std::string>{"item 100: SmallFries: looks like item 102 SmallOnionRings: mean colours 0.0 "
                                        "apart (Delta E), 0.0% of the pixels clearly differ"}));
}

Pixels LoadFixture(const std::string& name)
{
    Kova::RegisterImageReaders();
    Kova::ImageRequest request(std::string(KOVA_TEST_DIR) + "/tools/alike_items/" + name + ".png", false);
    const std::unique_ptr<Kova::ImageLib::Image> image = Kova::LoadImageFile(request);
    Pixels p;
    if (!image) {
        ADD_FAILURE() << "cannot load " << name;
        return p;
    }
    p.mWidth = image->mWidth;
    p.mHeight = image->mHeight;
    p.mArgb.resize(size_t(p.mWidth) * size_t(p.mHeight));
    for (int y = 0; y < p.mHeight; ++y)
        image->CopyRowArgb(y, p.mArgb.data() + size_t(y) * size_t(p.mWidth));
    return p;
}

// Pairs a customer could order in one level that players could not tell
// apart, drawn as the game drew them before their pictures were redrawn:
// the check must call every one of them alike.
TEST(ItemLook, OrdersPlayersMixedUpLookAlike)
{
    const std::pair<const char*, const char*> pairs[] = {
        {"SteakRaw", "RibSteakRaw"},
        {"SteakGrilled", "RibSteakGrilled"},
        {"Gravy_Steak", "Gravy_RibSteak"},
        {"Coffee", "HotChocolate"},
        {"Coffee", "FudgeMug"},
        {"HotChocolate", "FudgeMug"},
        {"CoffeeMug", "MilkMug"},
        {"MilkMug", "FudgeMug"},
        {"ChickenSoup", "PotatoSoup"},
        {"Ranch", "WhipCream"},
        {"FlakesBowl", "FruityOsBowl"},
        {"FlakesBowl", "OatmealBowl"},
        {"FruityOsBowl", "OatmealBowl"},
        {"SplitTopRoll", "Phouseroll"},
    };
    for (const auto& [a, b] : pairs) {
        const DataCheck::ItemLook look = DataCheck::CompareItemPictures(LoadFixture(a), LoadFixture(b));
        EXPECT_FALSE(look.TellsApart()) << a << " / " << b << ": Delta E " << look.mMeanDeltaE << ", clearly different "
                                        << look.mClearShare;
    }
}

} // namespace

namespace {

// A plate-like grey oval of w x h on a clear 60 x 40 picture, its bottom on row 36.
Pixels Plate(int w, int h)
{
    Pixels p = Picture(60, 40, 0, 0, 0, 0, kRedInk);
    for (int y = 36 - h; y < 36; ++y)
        for (int x = 30 - w / 2; x < 30 + w / 2; ++x)
            p.mArgb[size_t(y) * 60 + size_t(x)] = 0xFFE8E8E0u;
    return p;
}

void Paint(Pixels& p, int x0, int y0, int w, int h, uint32_t argb)
{
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            p.mArgb[size_t(y) * size_t(p.mWidth) + size_t(x)] = argb;
}

} // namespace

// A topping reads when it is a patch, not specks or a hairline; size alone
// never tells two dishes apart, a mark that shrinks with the dish does.
TEST(DishLook, ToppingsReadAsPatchesAndSizeAloneDoesNot)
{
    const Pixels plain = Plate(40, 20);
    struct Case {
        const char* what;
        Pixels other;
        bool apart;
    };
    Pixels specks = plain, hairline = plain, patch = plain, badge = Plate(40, 20);
    for (int i = 0; i < 12; ++i)
        Paint(specks, 12 + 3 * i, 20 + (i % 3) * 4, 1, 1, 0xFF30A030u); // single green pixels
    Paint(hairline, 11, 26, 38, 1, 0xFF5A2E14u);                        // one dark line across
    Paint(patch, 22, 20, 16, 8, 0xFF30A030u);                           // a green heap
    Paint(badge, 26, 22, 8, 8, 0xFFFFC629u);                            // a gold badge
    Pixels twiceBadge = Picture(120, 80, 0, 0, 0, 0, kRedInk);          // the badged plate at twice the size
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            twiceBadge.mArgb[size_t(y) * 120 + size_t(x)] = badge.At(x / 2, y / 2);
    Pixels twicePlain = twiceBadge;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            twicePlain.mArgb[size_t(y) * 120 + size_t(x)] = plain.At(x / 2, y / 2);
    const Case cases[] = {
        {"the same dish", plain, false},
        {"a sprinkle of specks", specks, false},
        {"a hairline", hairline, false},
        {"a topping heap", patch, true},
        {"the same dish twice as large", twicePlain, false},
        {"a badge on a dish twice as large", twiceBadge, true},
    };
    for (const Case& c : cases) {
        const DataCheck::DishLook look = DataCheck::CompareDishPictures(plain, c.other);
        EXPECT_EQ(look.TellsApart(), c.apart)
            << c.what << ": Delta E " << look.mMeanDeltaE << ", " << look.mClearPixels << " clearly apart, "
            << look.mPatchPixels << " in patches of " << look.mDrawnPixels;
    }
    // The large badged plate against the small badged one: the badge shrinks with it.
    EXPECT_FALSE(DataCheck::CompareDishPictures(badge, twiceBadge).TellsApart());
}

TEST(DishLook, ShrinkToHeightKeepsColourAndProportion)
{
    const Pixels big = Picture(40, 40, 4, 10, 20, 30, kRedInk);
    const Pixels small = DataCheck::ShrinkToHeight(big, 15);
    ASSERT_EQ(small.mHeight, 15);
    EXPECT_EQ(small.mWidth, 10);
    EXPECT_EQ(small.At(5, 7), kRedInk);
    // A picture already that low, or an empty one, stays as it is.
    EXPECT_EQ(DataCheck::ShrinkToHeight(big, 30).mArgb, big.mArgb);
    const Pixels empty = Picture(8, 8, 0, 0, 0, 0, kRedInk);
    EXPECT_EQ(DataCheck::ShrinkToHeight(empty, 2).mArgb, empty.mArgb);
}

// Dishes that players could not tell apart in a crowded order bubble, drawn
// as the bubble drew them before their pictures were redrawn.
TEST(DishLook, DishesPlayersMixedUpLookAlike)
{
    const std::pair<const char*, const char*> pairs[] = {
        {"Donut", "DonutSugar"},
        {"SandwichTomato", "SandwichBacon"},
        {"SmallCola", "LargeCola"},
        {"SmallFries", "LargeFries"},
        {"SaladCheese", "SaladCheeseGreenOnions"},
        {"SaladCheese", "SaladCheeseMushrooms"},
        {"PotatoSoup", "PotatoSoupGreenOnions"},
        {"Salad", "SaladTomato"},
    };
    for (const auto& [a, b] : pairs) {
        const DataCheck::DishLook look = DataCheck::CompareDishPictures(
            LoadFixture("../alike_dishes/" + std::string(a)), LoadFixture("../alike_dishes/" + std::string(b)));
        EXPECT_FALSE(look.TellsApart()) << a << " / " << b << ": " << look.mPatchPixels << " px in patches of "
                                        << look.mDrawnPixels;
    }
}

// Dishes players mixed up in a crowded bubble, drawn as the bubble drew them
// at its smallest scale: the glance finds no part to tell them by, while the
// patches the older measure counts (spread over the whole dish) let them pass.
TEST(DishLook, CrowdedDishesPlayersMixedUpHaveNoPartApart)
{
    const std::pair<const char*, const char*> alike[] = {
        {"CrowdedPizzaOlives", "CrowdedPizzaMushrooms"},
        {"CrowdedPotatoSoup", "CrowdedPotatoSoupGreenOnions"},
    };
    for (const auto& [a, b] : alike) {
        const Pixels pa = LoadFixture("../alike_dishes/" + std::string(a));
        const Pixels pb = LoadFixture("../alike_dishes/" + std::string(b));
        const DataCheck::DishGlance glance = DataCheck::GlanceAtDishes(pa, pb);
        EXPECT_FALSE(glance.TellsApart()) << a << " / " << b << ": core " << glance.mPartCore;
        EXPECT_TRUE(DataCheck::CompareDishPictures(pa, pb).TellsApart()) << a << " / " << b;
    }
    // Strawberries heaped on the waffles read at once.
    EXPECT_TRUE(DataCheck::GlanceAtDishes(LoadFixture("../alike_dishes/CrowdedTwoWaffles"),
                                          LoadFixture("../alike_dishes/CrowdedTwoWafflesStrawberries"))
                    .TellsApart());
}

namespace {

DataCheck::MealDishes TwoDishMeal(const Pixels& a, const Pixels& b)
{
    DataCheck::MealDishes meal;
    meal.mMeal = "lunch";
    meal.mDishes.push_back({"Soup A", "Soup A", a, a, 1, {}});
    meal.mDishes.push_back({"Soup B", "Soup B", b, b, 1, {}});
    return meal;
}

} // namespace

// A pair that reads alike fails unless it is listed; a listed pair that
// reads apart fails too, so that the list only shrinks.
TEST(DishLook, KnownAlikePairsOnlyShrink)
{
    DataTable::ResourceTable table;
    std::string error;
    ASSERT_TRUE(table.Parse("", "t.tsv", error)) << error;
    const Pixels plain = Plate(40, 20);
    Pixels topped = plain;
    Paint(topped, 22, 20, 16, 8, 0xFF30A030u);
    DataCheck::KnownAlike listed;
    listed.Add("lunch", "Soup B", "Soup A");
    struct Case {
        const char* what;
        const Pixels& other;
        const DataCheck::KnownAlike& known;
        size_t failures;
    };
    const DataCheck::KnownAlike none;
    const Case cases[] = {
        {"alike, not listed", plain, none, 1},
        {"alike, listed", plain, listed, 0},
        {"apart, not listed", topped, none, 0},
        {"apart, listed", topped, listed, 1},
    };
    for (const Case& c : cases) {
        DataCheck::DataChecker checker(table, testing::TempDir());
        checker.CheckDishPairs({TwoDishMeal(plain, c.other)}, c.known);
        EXPECT_EQ(checker.Failures().size(), c.failures) << c.what;
    }
}

TEST(DishLook, KnownAlikeFileIsReadOrRefusedByLine)
{
    const std::string path = testing::TempDir() + "/alike.txt";
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"# dishes still alike\n\nlunch | Soup A | Soup B  # the soups\n", true},
        {"lunch | Soup A\n", false},
        {"lunch | Soup A | Soup B | Soup C\n", false},
    };
    for (const Case& c : cases) {
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(c.text, f);
        std::fclose(f);
        DataCheck::KnownAlike known;
        std::string error;
        EXPECT_EQ(known.Read(path, error), c.ok) << c.text << error;
        if (c.ok)
            EXPECT_TRUE(known.Has("lunch", "Soup B", "Soup A"));
        else
            EXPECT_NE(error.find("alike.txt:1"), std::string::npos) << error;
    }
    DataCheck::KnownAlike missing;
    std::string error;
    EXPECT_FALSE(missing.Read(path + ".none", error));
}
