// The "Pick one" cards of the begin-level screen with the game's own
// pictures: every sample dish a card can show stands inside the picture
// frame of the card's face, centred in it.

#include "game/screens/ItemChooseButton.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "game/items/Item.h"
#include "game/levels/ItemChoice.h"
#include "game/levels/ItemChoiceMgr.h"
#include "game/resources/ResourceIds.h"
#include "tests/game/kitchen/MachinePictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using namespace Kova;

// The button drawn with room round it for the checkered frame it reaches past itself.
constexpr int kMargin = 20, kCanvasW = 520, kCanvasH = 180;

void DrawCard(ItemChooseButton& button, MemoryImage& canvas)
{
    canvas.Create(kCanvasW, kCanvasH);
    Graphics g(&canvas);
    g.Translate(kMargin, kMargin);
    button.Draw(&g);
}

// The box of the pixels in which two drawings differ, in the button's coordinates.
Rect ChangedBox(MemoryImage& a, MemoryImage& b)
{
    const uint32_t *one = a.GetBits(), *other = b.GetBits();
    int left = kCanvasW, top = kCanvasH, right = -1, bottom = -1;
    for (int y = 0; y < kCanvasH; ++y)
        for (int x = 0; x < kCanvasW; ++x)
            if (one[size_t(y) * kCanvasW + size_t(x)] != other[size_t(y) * kCanvasW + size_t(x)]) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    return right < 0 ? Rect() : Rect(left - kMargin, top - kMargin, right - left, bottom - top);
}

// The face's picture frame: the solid pixels of its first cel, shadow left out.
Rect FaceFrame(Image* face)
{
    auto* memory = dynamic_cast<MemoryImage*>(face);
    if (!memory)
        return Rect();
    const Rect cel = face->GetCellRect(0);
    const uint32_t* bits = memory->GetBits();
    int left = cel.mWidth, top = cel.mHeight, right = -1, bottom = -1;
    for (int y = 0; y < cel.mHeight; ++y)
        for (int x = 0; x < cel.mWidth; ++x)
            if ((bits[size_t(cel.mY + y) * size_t(memory->GetWidth()) + size_t(cel.mX + x)] >> 24) >= 200) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    return right < 0 ? Rect() : Rect(left, top, right - left, bottom - top);
}

class ItemChooseButtonTest : public KovaTest::MachinePicturesTest {};

// Every choice with a sample dish (plated dishes, the trios of dishes, the
// treat tray) draws it within the frame's rim and centred in the frame to
// 2 px, moved only by the nudge its choice asks for.
TEST_F(ItemChooseButtonTest, EverySampleDishSitsCentredInsideTheCardsFrame)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#endif
    GameStrings::SetDefine("");
    ASSERT_TRUE(GameStrings::TryLoad(std::string(KOVA_TEST_DIR) + "/../data/properties/strings.xml"));
    gItemChoiceMgr.BuildItemChoices(nullptr);
    const Rect frame = FaceFrame(IMAGE_ITEM_BUTTON);
    ASSERT_GT(frame.mWidth, 0);
    constexpr int kRim = 3;
    const Rect inside(frame.mX + kRim, frame.mY + kRim, frame.mWidth - 2 * kRim, frame.mHeight - 2 * kRim);
    int checked = 0;
    for (int i = 0; i < gItemChoiceMgr.GetChoiceCount(); ++i) {
        const ItemChoice* choice = gItemChoiceMgr.GetChoice(i);
        ItemChooseButton button(0, nullptr);
        button.Resize(0, 0, kCanvasW - 2 * kMargin, kCanvasH - 2 * kMargin);
        button.SetChoice(choice);
        if (!button.mDisplayItem)
            continue;
        MemoryImage with, without;
        DrawCard(button, with);
        button.mDisplayItem.Reset();
        DrawCard(button, without);
        const Rect dish = ChangedBox(with, without);
        const std::string what = choice->mName.ToNarrow() + " drawn at " + std::to_string(dish.mX) + "," +
                                 std::to_string(dish.mY) + " " + std::to_string(dish.mWidth) + "x" +
                                 std::to_string(dish.mHeight) + ", the frame's inside " + std::to_string(inside.mX) +
                                 "," + std::to_string(inside.mY) + " " + std::to_string(inside.mWidth) + "x" +
                                 std::to_string(inside.mHeight);
        ASSERT_GT(dish.mWidth, 0) << what;
        EXPECT_TRUE(dish.Intersection(inside) == dish) << what;
        const int dx = 2 * dish.mX + dish.mWidth - (2 * frame.mX + frame.mWidth) - 2 * choice->mSampleDX;
        const int dy = 2 * dish.mY + dish.mHeight - (2 * frame.mY + frame.mHeight) - 2 * choice->mSampleDY;
        EXPECT_LE(std::abs(dx), 4) << what << ": off centre across";
        EXPECT_LE(std::abs(dy), 4) << what << ": off centre up and down";
        ++checked;
    }
    gItemChoiceMgr.Clear();
    EXPECT_GT(checked, 20);
}

} // namespace
