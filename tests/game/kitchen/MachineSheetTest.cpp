// The machine sheet: every machine kind drawn alone at its home position from
// the real pictures, in four states (empty, mid-fill, done, highlighted and
// boosted), one named tile per kind and one picture per state, compared
// exactly with the committed goldens (KOVA_UPDATE_GOLDEN=1 rewrites them). A
// person judges from them that the parts line up and the streams land in
// the cups.

#include "game/app/GameGlobals.h"
#include "game/app/GameQueries.h"
#include "game/items/Item.h"
#include "game/kitchen/FillingStation.h"
#include "game/kitchen/StationFactory.h"
#include "KovaAppFramework/graphics/Font.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "OruLib/DualString.h"
#include "OruLib/TextUtil.h"
#include "tests/game/kitchen/MachinePictures.h"
#include "tests/kova/graphics/GoldenPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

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
    // Every random source the machines draw from starts the same way.
    std::srand(1);
    RandomSeed(4357);
    gLevelTick = 0;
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
    const bool shadows = gMachineShadows, shadowsOn = gShadowsOn;
    const Color shadowColor = gShadowColor;
    gMachineShadows = gShadowsOn = true;
    gShadowColor = Color(0, 0, 0, 128);
    const char* const files[] = {"empty", "midfill", "done", "lit_boosted"};
    MemoryImage sheet;
    sheet.Create(kColumns * kTileW, 4 * kTileH);
    const std::string missing = DrawSheet(GetParam(), sheet);
    gMachineShadows = shadows;
    gShadowsOn = shadowsOn;
    gShadowColor = shadowColor;
    EXPECT_EQ(missing, "") << "machines without a product to show";
    KovaTest::ExpectMatchesGoldenPng(sheet.GetBits(), sheet.GetWidth(), sheet.GetHeight(),
                                     std::string(KOVA_TEST_DIR) + "/game/kitchen/golden/machines_" +
                                         files[int(GetParam())] + ".png");
#endif
}

INSTANTIATE_TEST_SUITE_P(States, MachineSheetTest,
                         ::testing::Values(SheetState::Empty, SheetState::MidFill, SheetState::Done,
                                           SheetState::LitBoosted));

} // namespace
