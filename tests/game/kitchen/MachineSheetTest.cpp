// The machine sheet: every machine kind drawn alone at its home position from
// the real pictures, in four states (empty, mid-fill, done, highlighted and
// boosted), one named tile per kind and one picture per state, compared
// exactly with the committed goldens (KOVA_UPDATE_GOLDEN=1 rewrites them). A
// person judges from them that the parts line up and the streams land in
// the cups.

#include "game/app/GameGlobals.h"
#include "game/app/GameQueries.h"
#include "game/items/DishHelpers.h"
#include "game/items/Item.h"
#include "game/kitchen/FillingStation.h"
#include "game/kitchen/StationFactory.h"
#include "KovaAppFramework/graphics/fonts/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "OruLib/DualString.h"
#include "OruLib/TextUtil.h"
#include "tests/game/harness/AutoPlayer.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/harness/KitchenLevels.h"
#include "tests/game/kitchen/MachinePictures.h"
#include "tests/kova/graphics/GoldenPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace Kova;

const char* const kNames[31] = {"",          "",          "milkshake", "hotfudge",   "toaster",    "oven",
                                "pot",       "cola",      "orange",    "lemonlime",  "coffee",     "oj",
                                "milk",      "fries",     "onionrings", "curlyfries", "flakes",    "fruityos",
                                "oatmeal",   "chickensoup", "potatosoup", "tomatosoup", "vanilla", "chocolate",
                                "strawberry", "ketchup",  "mustard",   "ranch",      "syrup",      "whipcream",
                                "gravy"};

constexpr int kTileW = 220, kTileH = 190, kLabelH = 18, kColumns = 7;

enum class SheetState { Empty, MidFill, Done, LitBoosted };

// A plain input the machine fills (the first one its recipes take), or null.
RefHandle<Item> FirstInput(FillingStation& m)
{
    for (const auto& [input, recipe] : m.mRecipes) {
        if (input >= ITEM_TYPE_NONE || recipe.mParking || recipe.mMatchByPrimaryType)
            continue;
        RefHandle<Item> item(new Item(input));
        item->SetXY(float(m.mX), float(m.mY));
        if (m.DropItem(item.Get(), true, nullptr))
            return item;
    }
    return {};
}

// Puts the machine into the state; false when it has no input to show.
void Prepare(FillingStation& m, SheetState state)
{
    if (state == SheetState::Empty)
        return;
    RefHandle<Item> input = FirstInput(m);
    if (!input || !m.DropItem(input.Get(), false, nullptr))
        return;
    const int stop = state == SheetState::MidFill ? m.mDuration / 2 : m.mDuration;
    while (m.mProgress < stop)
        m.Update();
    if (state == SheetState::LitBoosted) {
        m.mHighlighted = true;
        m.SetSpeedBoost(true);
    }
}

std::string DrawSheet(SheetState state, MemoryImage& sheet)
{
    std::string missing;
    auto sheetG = sheet.GetGraphics();
    sheetG->SetColor(Color(0xE8E0D0));
    sheetG->FillRect(0, 0, sheet.GetWidth(), sheet.GetHeight());
    int tile = 0;
    for (int type = 2; type <= 30; ++type) {
        RefHandle<Station> station = CreateStation(type);
        auto* m = dynamic_cast<FillingStation*>(station.Get());
        if (!m)
            continue; // the toaster has its own sheet
        Prepare(*m, state);
        MemoryImage scratch;
        scratch.Create(800, 600);
        auto g = scratch.GetGraphics();
        g->SetColor(Color(0xE8E0D0));
        g->FillRect(0, 0, 800, 600);
        m->DrawAll(*g);

        // The machine's rectangle, centred in the tile's picture area.
        Rect r = m->GetRect();
        if (m->GetProduct()) {
            Rect p = m->GetProduct()->GetDrawRect();
            const int left = std::min(r.mX, p.mX), top = std::min(r.mY, p.mY);
            r = Rect(left, top, std::max(r.mX + r.mWidth, p.mX + p.mWidth) - left,
                     std::max(r.mY + r.mHeight, p.mY + p.mHeight) - top);
        }
        const int areaH = kTileH - kLabelH;
        const int sx = std::clamp(r.mX + r.mWidth / 2 - kTileW / 2, 0, 800 - kTileW);
        const int sy = std::clamp(r.mY + r.mHeight / 2 - areaH / 2, 0, 600 - areaH);
        const int tx = (tile % kColumns) * kTileW, ty = (tile / kColumns) * kTileH;
        sheetG->DrawImage(&scratch, tx, ty + kLabelH, Rect(sx, sy, kTileW, areaH));
        sheetG->SetColor(Color(0x303030));
        sheetG->DrawRect(tx, ty, kTileW - 1, kTileH - 1);
        if (FONT_SMALL) {
            sheetG->SetFont(FONT_SMALL);
            sheetG->DrawString(DualString(kNames[type]), tx + 4, ty + 14);
        }
        if (state != SheetState::Empty && !m->GetProduct())
            missing += std::string(kNames[type]) + " ";
        ++tile;
    }
    return missing;
}

class MachineSheetTest : public ::testing::TestWithParam<SheetState>
{
};

TEST_P(MachineSheetTest, MatchesGolden)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    KovaTest::MachinePictures pictures(PELMORRA_PAK, PELMORRA_TEST_DATA_DIR);
    ASSERT_TRUE(pictures.Ready()) << pictures.Error();
    KovaTest::SheetGlobals globals(true);
    const char* const files[] = {"empty", "midfill", "done", "lit_boosted"};
    MemoryImage sheet;
    sheet.Create(kColumns * kTileW, 4 * kTileH);
    const std::string missing = DrawSheet(GetParam(), sheet);
    EXPECT_EQ(missing, "") << "machines without a product to show";
    KovaTest::ExpectMatchesGoldenPng(sheet.GetBits(), sheet.GetWidth(), sheet.GetHeight(),
                                     std::string(KOVA_TEST_DIR) + "/game/kitchen/golden/machines_" +
                                         files[int(GetParam())] + ".png");
#endif
}

INSTANTIATE_TEST_SUITE_P(States, MachineSheetTest,
                         ::testing::Values(SheetState::Empty, SheetState::MidFill, SheetState::Done,
                                           SheetState::LitBoosted));

// One product of a machine type, made from the input types (a dish when more than one).
struct ProductRow
{
    int mMachine;
    const char* mName;
    std::vector<ItemType> mInput;
};

const ProductRow kProductRows[] = {
    {2, "shake vanilla S", {ITEM_SmallVanillaShakePre}},
    {2, "shake straw L", {ITEM_LargeStrawberryShakePre}},
    {3, "fudge sundae S", {ITEM_SmallVanillaSundae}},
    {3, "fudge sundae L", {ITEM_LargeChocolateSundae}},
    {3, "fudge coffee", {ITEM_CoffeeMug}},
    {3, "fudge donut", {ITEM_Donut}},
    {3, "fudge milk mug", {ITEM_MilkMug}},
    {7, "cola S", {ITEM_SmallDrinkCont}},
    {7, "cola float L", {ITEM_LargeVanillaShakePre}},
    {8, "orange L", {ITEM_LargeDrinkCont}},
    {9, "lemonlime S", {ITEM_SmallDrinkCont}},
    {10, "coffee", {ITEM_CoffeeMug}},
    {11, "oj glass", {ITEM_Glass}},
    {12, "milk glass", {ITEM_Glass}},
    {12, "milk bowl", {ITEM_Bowl}},
    {12, "milk on flakes", {ITEM_FlakesBowl}},
    {12, "milk on oats", {ITEM_OatmealBowl}},
    {12, "milk mug", {ITEM_CoffeeMug}},
    {12, "fudge to cocoa", {ITEM_FudgeMug}},
    {13, "fries S", {ITEM_SmallSideCont}},
    {14, "rings L", {ITEM_LargeSideCont}},
    {15, "curly S", {ITEM_SmallSideCont}},
    {16, "flakes", {ITEM_Bowl}},
    {17, "fruityos milk", {ITEM_MilkBowl}},
    {18, "oatmeal", {ITEM_Bowl}},
    {19, "chicken soup", {ITEM_Bowl}},
    {21, "tomato soup", {ITEM_Bowl}},
    {22, "vanilla shake L", {ITEM_LargeDrinkCont}},
    {23, "choco sundae S", {ITEM_SmallSundaeCont}},
    {22, "vanilla float S", {ITEM_SmallCola}},
    {25, "ketchup sandwich", {ITEM_BottomBun, ITEM_BeefPatty, ITEM_Lettuce, ITEM_TopBun}},
    {25, "ketchup top bun", {ITEM_TopBun}},
    {26, "mustard fries", {ITEM_LargeFries}},
    {28, "syrup pancake", {ITEM_Pancake}},
    {29, "whip cocoa", {ITEM_HotChocolate}},
    {30, "gravy chicken", {ITEM_ChickenGrilled}},
};

// Fractions of the fill shown left to right; the last is a few ticks before the end.
constexpr float kProductStages[] = {0.25f, 0.5f, 0.75f, 0.9f, -6.0f};
constexpr int kStageCount = 5, kCellW = 110, kCellH = 130, kRowsPerColumn = 18;

// Draws the row's machine at each stage into the sheet; false when it refuses the input.
bool DrawProductRow(const ProductRow& row, int index, MemoryImage& sheet)
{
    const int left = (index / kRowsPerColumn) * (kStageCount * kCellW + 8);
    const int top = (index % kRowsPerColumn) * kCellH;
    auto sheetG = sheet.GetGraphics();
    for (int stage = 0; stage < kStageCount; ++stage) {
        std::srand(1);
        RefHandle<Station> station = CreateStation(row.mMachine);
        auto* m = dynamic_cast<FillingStation*>(station.Get());
        if (!m)
            return false;
        RefHandle<Item> input =
            row.mInput.size() == 1
                ? RefHandle<Item>(new Item(row.mInput[0]))
                : MakeCombinedItem(row.mInput[0], row.mInput[1], row.mInput.size() > 2 ? row.mInput[2] : ITEM_TYPE_NONE,
                                   row.mInput.size() > 3 ? row.mInput[3] : ITEM_TYPE_NONE);
        input->SetXY(float(m->mX), float(m->mY));
        if (!m->DropItem(input.Get(), false, nullptr) || !m->GetProduct())
            return false;
        const float f = kProductStages[stage];
        const int stop = f < 0 ? m->mDuration + int(f) : int(float(m->mDuration) * f);
        while (m->mProgress < stop)
            m->Update();
        MemoryImage scratch;
        scratch.Create(800, 600);
        auto g = scratch.GetGraphics();
        g->SetColor(Color(0xE8E0D0));
        g->FillRect(0, 0, 800, 600);
        m->DrawAll(*g);
        Item* product = m->GetProduct();
        const int sx = std::clamp(int(product->mX) - kCellW / 2, 0, 800 - kCellW);
        const int sy = std::clamp(int(product->mY) - kCellH + 40, 0, 600 - (kCellH - 14));
        const int tx = left + stage * kCellW;
        sheetG->DrawImage(&scratch, tx, top + 14, Rect(sx, sy, kCellW, kCellH - 14));
        sheetG->SetColor(Color(0x303030));
        sheetG->DrawRect(tx, top, kCellW - 1, kCellH - 1);
        if (FONT_SMALL && stage == 0) {
            sheetG->SetFont(FONT_SMALL);
            sheetG->DrawString(DualString(row.mName), tx + 3, top + 12);
        }
    }
    return true;
}

// The products of every kind of routine at five moments of their fill, one
// row per product, drawn from the pictures into a new sheet; the names of the
// rows whose machine refused its input.
std::string DrawProductSheet(MemoryImage& sheet)
{
    KovaTest::SheetGlobals globals(false);
    const int rows = int(std::size(kProductRows));
    const int columns = (rows + kRowsPerColumn - 1) / kRowsPerColumn;
    sheet.Create(columns * (kStageCount * kCellW + 8), kRowsPerColumn * kCellH);
    auto sheetG = sheet.GetGraphics();
    sheetG->SetColor(Color(0xB0A890));
    sheetG->FillRect(0, 0, sheet.GetWidth(), sheet.GetHeight());
    std::string refused;
    for (int i = 0; i < rows; ++i)
        if (!DrawProductRow(kProductRows[i], i, sheet))
            refused += std::string(kProductRows[i].mName) + "; ";
    return refused;
}

#if defined(PELMORRA_PAK) && defined(PELMORRA_TEST_DATA_DIR)
const std::string kProductGolden = std::string(KOVA_TEST_DIR) + "/game/kitchen/golden/machines_products.png";

// The product sheet drawn from freshly loaded pictures.
void DrawProductSheetFromPak(MemoryImage& sheet)
{
    KovaTest::MachinePictures pictures(PELMORRA_PAK, PELMORRA_TEST_DATA_DIR);
    ASSERT_TRUE(pictures.Ready()) << pictures.Error();
    EXPECT_EQ(DrawProductSheet(sheet), "") << "machines that refused their input";
}

// The lunch kitchen played by the autoplayer for a while (colas with their
// fizz made and served, frames drawn), in an application of its own that
// is gone at the end.
void PlayLunchBoard()
{
    KovaTest::MachinePictures pictures(PELMORRA_PAK, PELMORRA_TEST_DATA_DIR);
    ASSERT_TRUE(pictures.Ready()) << pictures.Error();
    KovaTest::SheetGlobals globals(true);
    KovaTest::BoardHarness h(7);
    const auto customers = KovaTest::FindCustomerSet("lunch12");
    ASSERT_TRUE(customers);
    std::string error;
    h.Start(h.AddLevel(KovaTest::KitchenLevel("levels/kitchen_lunch.xml", *customers, &error)));
    ASSERT_EQ(error, "");
    h.mOnTick = [&h] {
        if (h.mBoard->mTick % 100 == 0)
            (void)h.RenderFrame();
    };
    KovaTest::AutoPlayer player(h);
    player.mDishStarters = customers->mDishStarters;
    player.Play(3000);
    h.mOnTick = nullptr;
    EXPECT_GT(h.mBoard->mServed, 0);
    h.mBoard->mTargets.clear();
}
#endif

// A person judges from the sheet that the fill pictures sit in their cups,
// bowls and mugs and that the streams end where the product begins.
TEST(MachineProductSheetTest, MatchesGolden)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    MemoryImage sheet;
    DrawProductSheetFromPak(sheet);
    KovaTest::ExpectMatchesGoldenPng(sheet.GetBits(), sheet.GetWidth(), sheet.GetHeight(), kProductGolden);
#endif
}

// A board played earlier in the same program leaves nothing the sheet draws
// with: the sheet is the same picture before and after it (its fizz, drawn
// through the triangle fillers, was missing until an application had filled
// their table).
TEST(MachineProductSheetAfterBoardTest, SameSheetBeforeAndAfterABoard)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    MemoryImage before, after;
    DrawProductSheetFromPak(before);
    PlayLunchBoard();
    ASSERT_FALSE(HasFatalFailure());
    DrawProductSheetFromPak(after);
    ASSERT_EQ(after.GetWidth(), before.GetWidth());
    ASSERT_EQ(after.GetHeight(), before.GetHeight());
    const size_t count = size_t(before.GetWidth()) * size_t(before.GetHeight());
    EXPECT_TRUE(std::equal(before.GetBits(), before.GetBits() + count, after.GetBits()));
    KovaTest::ExpectMatchesGoldenPng(after.GetBits(), after.GetWidth(), after.GetHeight(), kProductGolden);
#endif
}

} // namespace
