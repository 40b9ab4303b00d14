// Drawing passes: what they leave in the graphics state and what they draw.

#include "game/app/DrawUtils.h"

#include "tests/game/GameTestSupport.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/GraphicsUtil.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;
using KovaTest::MakeSolidImage;

// Each test starts with a fresh opaque black canvas and a Graphics drawing into it, so Pixel reads
// back what a pass left there.
class DrawUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mCanvas = MakeSolidImage(20, 20, 0xFF000000u);
        mG = std::make_unique<Graphics>(mCanvas.get());
    }
    uint32_t Pixel(int x, int y) { return GetImagePixel(mCanvas.get(), x, y); }
    // Tinting multiplies with a divide by 256: a full channel comes out at 253 or more.
    void ExpectNear(uint32_t got, uint32_t want)
    {
        // Compares byte by byte, alpha included, so a difference in one channel cannot carry into
        // the next.
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), 2) << std::hex << got;
    }

    // mG draws into this canvas through a plain pointer. Declared first, the canvas is destroyed
    // last.
    std::unique_ptr<MemoryImage> mCanvas;
    std::unique_ptr<Graphics> mG;
};

TEST_F(DrawUtilsTest, ShadowAlphaChangeIsClamped)
{
    const Color saved = gShadowColor;
    // A fixed start of 128 makes both ends reachable: 128 + 200 stops at 255 and 128 - 200 stops
    // at 0.
    gShadowColor = Color(0, 0, 0, 128);
    auto white = MakeSolidImage(2, 2, 0xFFFFFFFFu);
    mCanvas = MakeSolidImage(4, 2, 0xFFFFFFFFu);
    // The old Graphics still points at the replaced canvas, so a new one is needed before anything
    // is drawn.
    mG = std::make_unique<Graphics>(mCanvas.get());
    mG->SetColor(Color(1, 2, 3));
    DrawShadowImage(*mG, white.get(), 0, 0, 200); // alpha 255: black
    DrawShadowImage(*mG, white.get(), 2, 0, -200); // alpha 0: nothing
    EXPECT_EQ(Pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(Pixel(2, 0), 0xFFFFFFFFu);
    EXPECT_EQ(mG->GetColor().mRed, 1); // restored
    EXPECT_FALSE(mG->GetTintImages());
    // The change that drew black before now leaves the pixel white: the switch stops the pass
    // altogether.
    gShadowsOn = false;
    DrawShadowImage(*mG, white.get(), 2, 0, 200);
    EXPECT_EQ(Pixel(2, 0), 0xFFFFFFFFu);
    gShadowsOn = true;
    // StartValues reads this global too. Only EXPECT checks stand in between, and they do not
    // return early, so both globals are put back even when one fails.
    gShadowColor = saved;
}

TEST_F(DrawUtilsTest, AdditivePassRestoresTheState)
{
    auto grey = MakeSolidImage(2, 2, 0xFF101010u);
    // Unusual values, so that a colour restored to some default would be noticed.
    mG->SetColor(Color(9, 8, 7, 6));
    DrawImageAdditive(*mG, grey.get(), 0, 0, 64);
    EXPECT_EQ(Pixel(0, 0), 0xFF040404u); // 0x10 * 64 / 255 added to black
    EXPECT_EQ(mG->GetColor().mAlpha, 6);
    EXPECT_EQ(mG->GetDrawMode(), int(DrawMode_Normal));
    EXPECT_FALSE(mG->GetTintImages());

    // The fractional-position pass at a whole position draws the same and restores the same.
    DrawImageAdditive(*mG, grey.get(), 4.0f, 0.0f, 64);
    ExpectNear(Pixel(4, 0), 0xFF040404u); // the fractional blit rounds its own way
    // The picture covers columns 4 and 5; the fractional blit must not spill into the next one.
    EXPECT_EQ(Pixel(6, 0), 0xFF000000u);
    EXPECT_EQ(mG->GetColor().mAlpha, 6);
    EXPECT_EQ(mG->GetDrawMode(), int(DrawMode_Normal));
    EXPECT_FALSE(mG->GetTintImages());

    // Between the two calls the additive mode and tinting stay on for whatever is drawn; the end
    // call brings back the colour set before the begin call.
    BeginAdditiveTint(*mG, 100);
    EXPECT_EQ(mG->GetDrawMode(), int(DrawMode_Additive));
    EXPECT_TRUE(mG->GetTintImages());
    EndAdditiveTint(*mG);
    EXPECT_EQ(mG->GetColor().mRed, 9);
    EXPECT_EQ(mG->GetDrawMode(), int(DrawMode_Normal));
}

TEST_F(DrawUtilsTest, HighlightIsTintedAndOffset)
{
    auto white = MakeSolidImage(2, 2, 0xFFFFFFFFu);
    DrawImageHighlight(*mG, white.get(), 5, 5, 4, true, 255);
    // The offset is subtracted from both coordinates: 5 - 4 = 1, so the picture covers 1 and 2 and
    // leaves 3 black. The flag selects red when true and green when false.
    ExpectNear(Pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(Pixel(3, 3), 0xFF000000u);
    DrawImageHighlight(*mG, white.get(), 10, 10, 0, false, 255);
    ExpectNear(Pixel(10, 10), 0xFF00FF00u);
    EXPECT_FALSE(mG->GetTintImages());
    // Unlike the additive pass, this one only switches tinting off again, so a caller must set its
    // own colour afterwards.
    EXPECT_EQ(mG->GetColor().mGreen, 255); // the colour stays as set
}

TEST_F(DrawUtilsTest, TextBoxOfUnknownKind)
{
    // Both calls return 10, so the last argument makes no difference here, and the colour is left
    // changed.
    EXPECT_EQ(DrawTextBox(*mG, DualString("x"), 0, 0, 100, 50, -1, 4), 10);
    EXPECT_EQ(DrawTextBox(*mG, DualString("x"), 0, 0, 100, 50, -1, -1), 10);
    EXPECT_EQ(mG->GetColor().mRed, 0x20);
}

TEST_F(DrawUtilsTest, HorizontalLineOfHeightZeroUsesThePicturesHeight)
{
    KovaTest::ResourcePictures pictures;
    pictures.Set(IMAGE_HORZLINE_ID, MakeSolidImage(4, 3, 0xFFFFFFFFu));
    mG->SetColor(Color(0, 0, 255));
    // Columns 2 to 11 and rows 5 to 7 are filled, the 4 pixel wide picture covering the full width
    // of 10. The checks read two opposite corners and the pixels just beyond.
    DrawHorizontalLine(*mG, 2, 5, 10, 0);
    ExpectNear(Pixel(2, 5), 0xFF0000FFu); // in the current colour
    ExpectNear(Pixel(11, 7), 0xFF0000FFu);
    EXPECT_EQ(Pixel(11, 8), 0xFF000000u); // three rows high
    EXPECT_EQ(Pixel(12, 5), 0xFF000000u);
    EXPECT_FALSE(mG->GetTintImages());
}

TEST(GameGlobalsTest, FreeRoomImagesTwice)
{
    // release() hands the picture over to the global table, and FreeRoomImages disposes of it. The
    // entries are set to null, which lets the second call pass over them.
    gRoomImages[1] = MakeSolidImage(1, 1, 0).release();
    FreeRoomImages();
    for (Image* image : gRoomImages)
        EXPECT_EQ(image, nullptr);
    FreeRoomImages();
    ReleaseDerivedCache();
    EXPECT_TRUE(gDerivedCache.empty());
    ReleaseDerivedCache();
}

TEST(GameGlobalsTest, StartValues)
{
    // This holds only while tests that change the shadow colour put it back.
    EXPECT_EQ(gShadowColor.mAlpha, 128);
    EXPECT_EQ(gShadowColor.mRed, 0);
    EXPECT_EQ(gZeroPoint, FPoint(0, 0));
}

} // namespace
