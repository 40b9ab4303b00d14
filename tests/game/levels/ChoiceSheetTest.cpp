// A contact sheet of every menu choice's sample dish as its button shows it
// (offset, clipped to the face where the record asks), drawn in software with
// the game's real pictures and compared with a committed golden that a
// person has looked at.

#include "game/app/GameGlobals.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/resources/ResourceIds.h"
#include "tests/game/kitchen/MachinePictures.h"
#include "tests/kova/graphics/GoldenPicture.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "OruLib/TextUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Kova;

// Draws the sample dish of each menu choice, from id 1 up, into one software image of 110-pixel
// tiles, twelve to a row, and compares the pixels with a stored PNG. The test builds the catalogue
// and passes each choice to the tile painter with the top-left corner of its cell. Where the two
// game-data macros are not defined, the test skips itself.
constexpr int kTile = 110, kChoiceColumns = 12, kFaceInset = 6;

void DrawTile(Graphics& g, const ItemChoice& choice, int tx, int ty)
{
    g.SetColor(Color(0xF4ECD8));
    g.FillRect(tx + 1, ty + 1, kTile - 2, kTile - 2);
    g.SetColor(Color(0x705838));
    g.DrawRect(tx, ty, kTile - 1, kTile - 1);
    RefHandle<Item> shown = choice.mSample;
    // A choice without a sample falls back to a temporary plain item of its main type; with
    // neither, the tile shows no dish.
    if (!shown && choice.mMainType != ITEM_TYPE_NONE)
        shown = RefHandle<Item>(new Item(choice.mMainType));
    if (shown)
    {
        // All tiles share one graphics object, so a clip left narrowed to this face would cut off
        // the tiles drawn after it.
        const Rect saved = g.mClip;
        if (choice.mClipSample)
            g.IntersectClip(tx + kFaceInset, ty + kFaceInset, kTile - 2 * kFaceInset, kTile - 2 * kFaceInset);
        shown->SetXY(float(tx + kTile / 2 + choice.mSampleDX), float(ty + kTile / 2 + 8 + choice.mSampleDY));
        shown->Draw(g);
        g.mClip = saved;
    }
    if (FONT_SMALL)
    {
        g.SetColor(Color(0x202020));
        g.SetFont(FONT_SMALL);
        g.DrawString(DualString(std::to_string(choice.mId).c_str()), tx + 4, ty + 14);
    }
}

TEST(ChoiceSheetTest, EverySampleDishMatchesTheGolden)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    KovaTest::MachinePictures pictures(PELMORRA_PAK, PELMORRA_TEST_DATA_DIR);
    ASSERT_TRUE(pictures.Ready()) << pictures.Error();
    ItemChoiceMgr mgr;
    mgr.SetDefinedSampleMaker(DefinitionFileSamples(std::string(PELMORRA_TEST_DATA_DIR) + "/levels/ComplexItems.xml"));
    RandomSeed(4357);
    mgr.BuildItemChoices(nullptr);
    ASSERT_EQ(mgr.GetChoiceCount(), 117);
    // Entry 0 is not drawn, which leaves 116 choices; rounding up gives (116 + 11) / 12 = 10 rows.
    const int rows = (116 + kChoiceColumns - 1) / kChoiceColumns;
    MemoryImage sheet;
    sheet.Create(kChoiceColumns * kTile, rows * kTile);
    auto g = sheet.GetGraphics();
    g->SetColor(Color(0xD0C8B8));
    g->FillRect(0, 0, sheet.GetWidth(), sheet.GetHeight());
    // Id 14 has index 13, so it lands in column 1 of row 1, at pixel (110, 110).
    for (int id = 1; id < mgr.GetChoiceCount(); ++id)
        DrawTile(*g, *mgr.GetChoice(id), ((id - 1) % kChoiceColumns) * kTile, ((id - 1) / kChoiceColumns) * kTile);
    KovaTest::ExpectMatchesGoldenPng(sheet.GetBits(), sheet.GetWidth(), sheet.GetHeight(),
                                     std::string(KOVA_TEST_DIR) + "/game/levels/golden/choice_samples.png");
    RandomSeed(4357);
#endif
}

} // namespace
