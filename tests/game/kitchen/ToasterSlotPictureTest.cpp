// A slice in the toaster sits in its slot: drawn with the game's pictures,
// nothing of it shows below the slot's line (the toaster's front hides its
// lower part) while its top shows above it, for every toastable item, in each
// slot, as it sinks in, toasts, pops up and rests done. With
// KOVA_TOASTER_SHOTS=<folder> the test also writes each moment at 1:1.

#include "game/items/Item.h"
#include "game/kitchen/Toaster.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/imagelib/ImageLibImage.h"
#include "KovaAppFramework/graphics/imagelib/PngImage.h"
#include "tests/game/kitchen/MachinePictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace Kova;

constexpr int kShotW = 200, kShotH = 160;
constexpr int kToasterX = 100, kToasterY = 70;
// Where each slot's item stands at rest, from the toaster's position: the slot's line.
constexpr int kSlotLineY[Toaster::kSlots] = {kToasterY - 13 + 7, kToasterY - 13 + 16};

struct SlotMoment {
    const char* mName;
    int mTicks; // ticks after the drop; past the toasting time the item is done
};

const SlotMoment kMoments[] = {{"resting", 10}, {"toasting", 120}, {"deepest", 219}, {"popped", 232},
                               {"done", Toaster::kToastTicks + 5}};
const ItemType kRawTypes[] = {ITEM_Bread, ITEM_WaffleRaw, ITEM_HashbrownRaw, ITEM_EnglishMuffinRaw};

std::vector<uint32_t> DrawToaster(Toaster& toaster)
{
    MemoryImage image;
    image.Create(kShotW, kShotH);
    Graphics g(&image);
    toaster.DrawAll(g);
    return {image.GetBits(), image.GetBits() + size_t(kShotW) * kShotH};
}

// Whether two pixels differ by more than the blender's rounding: an opaque
// picture drawn over another lets a level of it through.
bool Differs(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 4)
            return true;
    return false;
}

// Pixels the item changes in the rows above the slot's line and in the rows below it.
struct SlotChange {
    int mAbove = 0, mBelow = 0;
    int mFirstBelowX = -1, mFirstBelowY = -1; // the top-left changed pixel below the line
};

SlotChange CompareRows(const std::vector<uint32_t>& without, const std::vector<uint32_t>& with, int line)
{
    SlotChange change;
    for (int y = 0; y < kShotH; ++y)
        for (int x = 0; x < kShotW; ++x) {
            const size_t i = size_t(y) * kShotW + size_t(x);
            if (!Differs(without[i], with[i]))
                continue;
            if (y < line) {
                ++change.mAbove;
                continue;
            }
            if (change.mBelow++ == 0) {
                change.mFirstBelowX = x;
                change.mFirstBelowY = y;
            }
        }
    return change;
}

class ToasterSlotPictureTest : public KovaTest::MachinePicturesTest
{
};

TEST_F(ToasterSlotPictureTest, SliceShowsOnlyAboveItsSlot)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    KovaTest::SheetGlobals globals(true);
    const char* shots = std::getenv("KOVA_TOASTER_SHOTS");
    for (const ItemType type : kRawTypes)
        for (int slot = 0; slot < Toaster::kSlots; ++slot)
            for (const SlotMoment& moment : kMoments) {
                RefHandle<Toaster> toaster(new Toaster());
                toaster->SetBasePosition(kToasterX, kToasterY);
                RefHandle<Item> item(new Item(type));
                item->SetXY(float(kToasterX + (slot ? 20 : -20)), float(kToasterY));
                ASSERT_TRUE(toaster->DropItem(item.Get(), false, nullptr));
                ASSERT_EQ(toaster->mSlotItem[slot].Get(), item.Get());
                for (int t = 0; t < moment.mTicks; ++t)
                    toaster->Update();
                const std::vector<uint32_t> with = DrawToaster(*toaster);
                // The same toaster, lips and knobs as they are, without the slice.
                toaster->mSlotItem[slot].Reset();
                const std::vector<uint32_t> without = DrawToaster(*toaster);
                toaster->mSlotItem[slot] = item;
                const SlotChange change = CompareRows(without, with, kSlotLineY[slot]);
                const std::string what = std::to_string(type) + " in slot " + std::to_string(slot) + ", " +
                                         moment.mName;
                EXPECT_EQ(change.mBelow, 0) << what << ": pixels of the slice over the toaster's front, the first at ("
                                           << change.mFirstBelowX << ", " << change.mFirstBelowY << ")";
                EXPECT_GT(change.mAbove, 0) << what << ": nothing of the slice shows above its slot";
                if (shots)
                    KovaTest::WritePicturePng(with.data(), kShotW, kShotH, std::string(shots) + "/toaster_" + std::to_string(type) + "_" +
                                        std::to_string(slot) + "_" + moment.mName + ".png");
            }
#endif
}

// Each slot's knob reads as a knob where the board draws it: its picture,
// drawn at its own size, is solid over most of its width and height (a knob
// shrunk to a dot passes for a speck on the lever's track).
TEST_F(ToasterSlotPictureTest, KnobsFillTheirPicture)
{
#if !defined(PELMORRA_PAK) || !defined(PELMORRA_TEST_DATA_DIR)
    GTEST_SKIP() << "this build makes no game data";
#else
    auto* knob = dynamic_cast<MemoryImage*>(IMAGE_TOASTER_KNOB);
    ASSERT_NE(knob, nullptr);
    const int w = knob->GetWidth(), h = knob->GetHeight();
    int x0 = w, x1 = -1, y0 = h, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((knob->GetBits()[size_t(y) * size_t(w) + size_t(x)] >> 24) > 0x80) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    EXPECT_GE(x1 - x0 + 1, w * 3 / 4) << "solid columns " << x0 << " to " << x1 << " of " << w;
    EXPECT_GE(y1 - y0 + 1, h / 2) << "solid rows " << y0 << " to " << y1 << " of " << h;
#endif
}

} // namespace
