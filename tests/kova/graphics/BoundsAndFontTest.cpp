/*
 * Checks how drawing extents are measured, when images are prepared for a host, and what fonts
 * report as metrics. The bounds tests draw through a Graphics owned by the bounds image, or add
 * points directly, and then read back the collected extent. The precache test draws into an image
 * that forwards its sources to a counting host registered globally, so the host must be
 * unregistered afterwards. The font tests need no screen and compare plain numbers and colours.
 */
#include <gtest/gtest.h>

#include "GraphicsTestUtil.h"
#include "KovaAppFramework/graphics/CalcBoundsImage.h"
#include "KovaAppFramework/graphics/GraphicsHost.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "KovaAppFramework/graphics/PrecacheImage.h"
#include "KovaAppFramework/graphics/fonts/SysFont.h"

using namespace Kova;
using KovaTest::MakeImage;

namespace {

TEST(CalcBoundsImageTest, MeasuresInTheGivenGraphicsCoordinates)
{
    auto image = MakeImage(10, 20, 0xFFFFFFFFu);
    Graphics from;
    // The caller's translation carries over into the bounds image's own Graphics, so a draw at 0,0
    // is recorded at 100,50.
    from.Translate(100, 50);
    CalcBoundsImageEx bounds(&from);
    bounds.mGraphics->DrawImage(image.get(), 0, 0);
    EXPECT_EQ(bounds.GetBoundsRect(), Rect(100, 50, 10, 20));
}

TEST(CalcBoundsImageTest, TruncatesTheMinimumAndRoundsTheSize)
{
    CalcBoundsImage bounds;
    EXPECT_EQ(bounds.GetBoundsRect(), Rect());
    // The minimum 1.2, 3.7 truncates to 1, 3. The size comes from the unrounded extents: 4.9 - 1.2
    // = 3.7 and 8.1 - 3.7 = 4.4 both round to 4.
    bounds.AddPoint(1.2f, 3.7f);
    bounds.AddPoint(4.9f, 8.1f);
    EXPECT_EQ(bounds.GetBoundsRect(), Rect(1, 3, 4, 4));
}

TEST(CalcBoundsImageTest, NegativeAndRotatedDrawings)
{
    auto image = MakeImage(10, 10, 0xFFFFFFFFu);
    CalcBoundsImageEx bounds;
    bounds.mGraphics->SetColor(Color(255, 255, 255));
    bounds.mGraphics->FillRect(-50, -40, 5, 5);
    EXPECT_EQ(bounds.GetBoundsRect(), Rect(-50, -40, 5, 5));

    CalcBoundsImageEx rotated;
    rotated.mGraphics->DrawImageRotated(image.get(), 0, 0, 3.1415927 / 4);
    // A 10 pixel square turned by 45 degrees is as wide as its diagonal, 10 x 1.414 = 14.14.
    EXPECT_NEAR(rotated.mMaxX - rotated.mMinX, 14.14, 0.05);
    const Point tri[] = {{0, 0}, {8, 2}, {3, 9}};
    CalcBoundsImageEx poly;
    poly.mGraphics->SetColor(Color(255, 255, 255));
    poly.mGraphics->FillPolygon(tri, 3, false);
    // Scan-converted: the spans by pixel centre (row 8 holds none).
    EXPECT_EQ(poly.GetBoundsRect(), Rect(0, 0, 8, 8));
    CalcBoundsImageEx convex;
    convex.mGraphics->SetColor(Color(255, 255, 255));
    convex.mGraphics->FillPolygon(tri, 3, true);
    // Convex: the image records the vertices themselves.
    EXPECT_EQ(convex.GetBoundsRect(), Rect(0, 0, 8, 9));
}

// Stands in for a 3D host: it counts texture requests, and its 3D flag can be switched during a
// test.
class RecordingHost : public GraphicsHost {
public:
    bool Is3D() const override { return mIs3D; }
    void CreateImageTextures(MemoryImage&) override { ++mPrepared; }
    bool mIs3D = false;
    int mPrepared = 0;
};

TEST(PrecacheImageTest, PreparesSoftwareImagesOnlyIn3D)
{
    RecordingHost host;
    ImageRegistry::Get().SetHost(&host);
    auto image = MakeImage(4, 4, 0xFFFFFFFFu);
    Image plain;
    {
        PrecacheImage off;
        Graphics g(&off);
        PrecacheImage::SetHugeClip(g);
        g.DrawImage(image.get(), 0, 0);
        EXPECT_EQ(host.mPrepared, 0);
    }
    host.mIs3D = true;
    {
        PrecacheImage on;
        EXPECT_TRUE(on.IsHardwareImage());
        Graphics g(&on);
        PrecacheImage::SetHugeClip(g);
        g.DrawImage(image.get(), 0, 0);
        g.DrawImageStretched(image.get(), 0, 0, 8, 8);
        // A plain Image adds nothing to the count, so the 2 comes from the two draws above, one
        // for each draw even though the source is the same.
        on.PrecacheSource(&plain);
        EXPECT_EQ(host.mPrepared, 2);
    }
    // The registry holds the address of a local, so it has to be cleared before host goes out of
    // scope.
    ImageRegistry::Get().SetHost(nullptr);
}

class BareFont : public Font {
public:
    std::unique_ptr<Font> Duplicate() const override { return std::make_unique<BareFont>(*this); }
};

TEST(FontTest, BaseMetricsAndSubPixel)
{
    BareFont font;
    EXPECT_EQ(font.GetDescent(), 0);
    EXPECT_EQ(font.GetLineSpacing(), 0);
    // Only the signed fraction is kept: 3.75 gives 0.75 and -2.25 gives -0.25. Clearing drops the
    // flag but leaves the old offsets in place.
    font.SetSubPixelOffset(3.75f, -2.25f);
    EXPECT_TRUE(font.mSubPixel);
    EXPECT_FLOAT_EQ(font.mSubPixelX, 0.75f);
    EXPECT_FLOAT_EQ(font.mSubPixelY, -0.25f);
    font.ClearSubPixelOffset();
    EXPECT_FALSE(font.mSubPixel);
    EXPECT_FLOAT_EQ(font.mSubPixelX, 0.75f);
}

TEST(SysFontTest, PlaceholderMetricsAndLayers)
{
    SysFont font("Tahoma", 8);
    EXPECT_EQ(font.GetAscent(), 10);
    EXPECT_EQ(font.GetHeight(), 20);
    EXPECT_EQ(font.GetDescent(), 10);
    EXPECT_EQ(font.GetLineSpacing(), 20);
    font.mDrawShadow = true;
    font.mShadowOffsetX = 1;
    // The vertical shadow offset counts by its size, not its sign: -3 raises the height from 20 to
    // 23 and the descent from 10 to 13.
    font.mShadowOffsetY = -3;
    EXPECT_EQ(font.GetHeight(), 23);
    EXPECT_EQ(font.GetDescent(), 13);
    // Layer names are matched without regard to case, as the lower-case and upper-case spellings
    // show.
    font.SetLayerColor("outline", Color(1, 2, 3));
    font.SetLayerColor("Main", Color(4, 5, 6));
    font.SetLayerColor("SHADOW", Color(7, 8, 9));
    EXPECT_EQ(font.mOutlineColor, Color(1, 2, 3));
    EXPECT_EQ(font.mShadowColor, Color(7, 8, 9));
    EXPECT_EQ(font.StringWidth(DualString("Hello")), 0);
    EXPECT_EQ(font.CharWidth('H'), 0);
    EXPECT_TRUE(font.HasAllChars(DualString("anything")));
    auto copy = font.Duplicate();
    EXPECT_EQ(copy->GetHeight(), 23);
    EXPECT_NE(SysFont::Create("Tahoma", 8, false, false, false), nullptr);
}

TEST(SysFontTest, DrawsNothing)
{
    auto dest = MakeImage(4, 4, 0xFF000000u);
    Graphics g(dest.get());
    SysFont font("Tahoma", 8);
    font.DrawString(g, 0, 10, DualString("Hi"), Color(255, 255, 255), g.mClip);
    EXPECT_EQ(KovaTest::PixelAt(*dest, 1, 1), 0xFF000000u);
}

} // namespace
