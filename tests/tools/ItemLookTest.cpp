#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageLoader.h"
#include "KovaAppFramework/graphics/imagelib/ImageRequest.h"
#include "tools/datacheck/DataChecker.h"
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
