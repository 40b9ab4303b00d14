// Each of the game's kitchens drawn as the level starts, with the game's
// pictures: the back layers (the cached background), then every station.
// The goldens let a reviewer see that nothing overlaps.

#include "game/app/GameGlobals.h"
#include "game/board/Board.h"
#include "game/board/KitchenStations.h"
#include "game/kitchen/LayoutParser.h"
#include "game/kitchen/StationFactory.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "tests/game/harness/BoardHarness.h"
#include "tests/game/kitchen/MachinePictures.h"
#include "tests/kova/graphics/GoldenPicture.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;

// Draws a whole kitchen into an 800 x 600 picture and compares it with a stored golden. The test
// parameter is a layout's base name and picks both the level file to read and the golden to
// compare, so the two must share that name. The layout parser fills the harness board's target
// list, and both drawing passes walk that list in its order. Builds without the game data macros
// skip the comparison.
class KitchenSheetTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(KitchenSheetTest, MatchesGolden)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    KovaTest::MachinePictures pictures(PELMORRA_PAK, PELMORRA_TEST_DATA_DIR);
    ASSERT_TRUE(pictures.Ready()) << pictures.Error();
    KovaTest::SheetGlobals globals(true);
    {
        KovaTest::BoardHarness h;
        LayoutParser parser(h.mBoard);
        ASSERT_TRUE(parser.LoadFile(std::string("levels/") + GetParam() + ".xml", false))
            << parser.GetErrorText().ToNarrow();
        MemoryImage frame;
        frame.Create(800, 600);
        Graphics g(&frame);
        g.SetColor(Color(0xE8E0D0));
        g.FillRect(0, 0, 800, 600);
        // Two passes, not one: drawing back layer and station together would let a later station's
        // back layer paint over an earlier station.
        for (const auto& station : h.mBoard->mTargets)
            station->DrawBackLayer(g);
        for (const auto& station : h.mBoard->mTargets)
            station->Draw(g);
        KovaTest::ExpectMatchesGoldenPng(frame.GetBits(), 800, 600,
                                         std::string(KOVA_TEST_DIR) + "/game/kitchen/golden/" + GetParam() + ".png");
        // The stations go while the harness, globals and pictures still exist.
        h.mBoard->mTargets.clear();
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(Kitchens, KitchenSheetTest,
                         ::testing::Values("kitchen_breakfast", "kitchen_lunch", "kitchen_dinner"));

} // namespace
