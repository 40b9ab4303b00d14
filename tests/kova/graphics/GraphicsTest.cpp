/*
 * Checks what a Graphics context passes on to its destination: clipping, offsets, opacity,
 * transforms, image variants, tiled boxes and polygons. Most tests draw into a RecordingImage,
 * which logs each call as text, so both the arguments and the order of the calls are compared. The
 * others draw into a real memory image and read pixels back, to cover blending and writes near the
 * edge. Clip, colour, opacity and transforms are state of the context and affect the draws that
 * follow. Tests that need a screen size or a 3D interface register a local host and clear it
 * again.
 */
#include <gtest/gtest.h>

#include "GraphicsTestUtil.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/ImageRegistry.h"
#include "RecordingImage.h"

using namespace Kova;
using KovaTest::MakeImage;
using KovaTest::PixelAt;
using KovaTest::RecordingImage;
using Calls = std::vector<std::string>;

namespace {

TEST(GraphicsTest, FloatOffsetTruncatesTowardZero)
{
    RecordingImage dest(100, 100);
    Graphics g(&dest);
    // The sum is truncated, not floored: 10 + 0.5 gives 10, and -1 + 0.5 = -0.5 gives 0, where
    // flooring would give -1.
    g.Translate(0.5f, 0.0f);
    g.FillRect(10, 0, 5, 5);
    g.FillRect(-1, 0, 5, 5);
    EXPECT_EQ(dest.mCalls, (Calls{"FillRect (10,0,5,5)", "FillRect (0,0,5,5)"}));
}

TEST(GraphicsTest, ALimitedClipStaysLimitedThroughSetResetAndTheStateStack)
{
    RecordingImage dest(100, 100);
    Graphics g(&dest);
    g.LimitClip(Rect(10, 10, 20, 20));
    EXPECT_EQ(g.mClip, Rect(10, 10, 20, 20));
    g.SetClip(0, 0, 100, 100);
    EXPECT_EQ(g.mClip, Rect(10, 10, 20, 20)) << "a wider clip is cut to the limit";
    // The limit spans 10 to 30 on both axes, so a clip starting at 25 keeps only 5 pixels each
    // way.
    g.SetClip(25, 25, 50, 50);
    EXPECT_EQ(g.mClip, Rect(25, 25, 5, 5));
    g.PushState();
    // A reset goes back to the limit, not to the full 100 x 100 destination, and the pop then
    // brings back the narrower clip.
    g.ResetClip();
    EXPECT_EQ(g.mClip, Rect(10, 10, 20, 20));
    g.PopState();
    EXPECT_EQ(g.mClip, Rect(25, 25, 5, 5));
    Graphics child(g);
    child.ResetClip();
    EXPECT_EQ(child.mClip, Rect(10, 10, 20, 20)) << "a copied context keeps the limit";
}

TEST(GraphicsTest, OpacityScalesTheDrawAlpha)
{
    Graphics g;
    g.SetColor(Color(1, 2, 3, 255));
    // Opacity changes only the derived draw colour: 255 x 0.5 = 127.5 is cut to 127. The colour
    // that was set keeps its own alpha, so later opacity changes don't compound rounding losses.
    g.SetOpacity(0.5f);
    EXPECT_EQ(g.mDrawColor.mAlpha, 127);
    g.SetColor(Color(1, 2, 3, 100));
    EXPECT_EQ(g.mDrawColor.mAlpha, 50);
    EXPECT_EQ(g.GetColor().mAlpha, 100);
    // With true the new factor multiplies the current one: 0.5 x 0.5 x 100 = 25. Without it the
    // factor is replaced, and 2.0 is held to 1, which gives 100 again.
    g.SetOpacity(0.5f, true);
    EXPECT_EQ(g.mDrawColor.mAlpha, 25);
    g.SetOpacity(2.0f);
    EXPECT_EQ(g.mDrawColor.mAlpha, 100);
}

TEST(GraphicsTest, NoDestinationDrawsNothing)
{
    Graphics g;
    // A context without a destination points at the shared dummy image and has an empty clip, so
    // drawing is harmless without a null check by the caller.
    EXPECT_EQ(g.mClip, Rect());
    EXPECT_EQ(g.mDestImage, &Image::Dummy());
    g.FillRect(0, 0, 10, 10);
}

TEST(GraphicsTest, TransparentColourDrawsNothing)
{
    RecordingImage dest(100, 100);
    Graphics g(&dest);
    g.SetColor(Color(255, 255, 255, 0));
    // Alpha 0 is dropped before the destination is called, in additive mode as well as in normal
    // mode.
    for (int mode : {DrawMode_Normal, DrawMode_Additive}) {
        g.SetDrawMode(mode);
        g.FillRect(0, 0, 5, 5);
        g.DrawRect(0, 0, 5, 5);
    }
    EXPECT_TRUE(dest.mCalls.empty());
}

TEST(GraphicsTest, DrawRectIsOneCallOnlyWhenWhollyInside)
{
    RecordingImage dest(100, 100);
    Graphics g(&dest);
    // An outline of 10 x 10 covers columns and rows 0 to 10, which is 11 pixels each way, so the
    // clip must be 11 wide for the single call. One pixel less and the outline is split into four
    // filled edges.
    g.SetClip(0, 0, 11, 11);
    g.DrawRect(0, 0, 10, 10);
    EXPECT_EQ(dest.mCalls, (Calls{"DrawRect (0,0,10,10)"}));
    dest.mCalls.clear();
    g.SetClip(0, 0, 10, 10);
    g.DrawRect(0, 0, 10, 10);
    // The right and bottom edges touch the clip and come out empty.
    EXPECT_EQ(dest.mCalls,
              (Calls{"FillRect (0,0,10,1)", "FillRect (0,10,10,0)", "FillRect (0,1,1,9)", "FillRect (10,1,0,9)"}));
}

TEST(GraphicsTest, LinesAreClipped)
{
    RecordingImage dest(100, 100);
    Graphics g(&dest);
    // The first line is cut to the last visible column, 99. The second lies on column 100, just
    // outside, and makes no call. The third is cut at the top to y 0.
    g.DrawLine(-5, 3, 200, 3);
    g.DrawLine(100, 0, 100, 50);
    g.DrawLine(10, -10, 10, 10);
    EXPECT_EQ(dest.mCalls, (Calls{"DrawLine 0,3,99,3", "DrawLine 10,0,10,10"}));
}

TEST(GraphicsTest, ClipOnlyShrinksUntilReset)
{
    RecordingImage dest(100, 100);
    Graphics g(&dest);
    g.Translate(5, 5);
    g.IntersectClip(0, 0, 50, 50);
    EXPECT_EQ(g.mClip, Rect(5, 5, 50, 50));
    g.IntersectClip(-100, -100, 1000, 1000);
    EXPECT_EQ(g.mClip, Rect(5, 5, 50, 50));
    // Visibility is tested in translated coordinates against a clip that ends before 55: 49 + 5 =
    // 54 is still inside, while 50 + 5 = 55 is the first column outside.
    EXPECT_TRUE(g.IsRectVisible(49, 49, 5, 5));
    EXPECT_FALSE(g.IsRectVisible(50, 0, 5, 5));
    g.PushState();
    // Unlike IntersectClip, SetClip may widen the clip again. The translated box runs from -5 to
    // 15 and is cut to the image, leaving 0 to 15.
    g.SetClip(-10, -10, 20, 20);
    EXPECT_EQ(g.mClip, Rect(0, 0, 15, 15));
    g.PopState();
    EXPECT_EQ(g.mClip, Rect(5, 5, 50, 50));
    // There is no saved state left at this point; the extra pop must be tolerated.
    g.PopState();
    g.ResetClip();
    EXPECT_EQ(g.mClip, Rect(0, 0, 100, 100));
}

TEST(GraphicsTest, NestedTransformsApplyNewestFirst)
{
    Graphics g;
    // Nested transforms work from the inside out, the reverse of calling Translate and Scale on
    // one matrix: (1,1) is scaled to (2,2) first and then moved to (12,2).
    g.PushTransform(Matrix3::MakeTranslate(10, 0));
    g.PushTransform(Matrix3::MakeScale(2, 2));
    FPoint p = g.mTransforms.back().TransformPoint(FPoint(1, 1));
    EXPECT_FLOAT_EQ(p.mX, 12);
    EXPECT_FLOAT_EQ(p.mY, 2);
    g.PopTransform();
    g.PopTransform();
    // One pop more than there were pushes must leave the stack empty rather than fail.
    g.PopTransform();
    EXPECT_TRUE(g.mTransforms.empty());
}

TEST(GraphicsTest, ScaledRectangleFillsItsMappedBox)
{
    RecordingImage dest(100, 100);
    Graphics g(&dest);
    // A scale keeps the rectangle's sides upright, so it can still go out as one FillRect, with
    // position and size both doubled.
    g.PushTransform(Matrix3::MakeScale(2, 2));
    g.FillRect(1, 1, 3, 3);
    EXPECT_EQ(dest.mCalls, (Calls{"FillRect (2,2,6,6)"}));
}

struct DrawImageCase {
    const char* name;
    int x, y;
    Rect clip;
    bool mirror;
    std::string expected;
};

TEST(GraphicsTest, DrawImageClipping)
{
    // A cut on the left moves the source start by the hidden part: at x -3 the source begins at 3
    // and is 7 wide. Mirrored, the cut falls on the opposite side of the source: at x 95 the 5
    // visible columns show the image's right half, so the source begins at 5.
    const DrawImageCase cases[] = {
        {"left cut", -3, 0, Rect(0, 0, 100, 100), false, "Blit 0,0 (3,0,7,10)"},
        {"inside", 5, 6, Rect(0, 0, 100, 100), false, "Blit 5,6 (0,0,10,10)"},
        {"right cut", 95, 0, Rect(0, 0, 100, 100), false, "Blit 95,0 (0,0,5,10)"},
        {"mirrored right cut", 95, 0, Rect(0, 0, 100, 100), true, "BlitMirrored 95,0 (5,0,5,10)"},
        {"mirrored left cut", -3, 0, Rect(0, 0, 100, 100), true, "BlitMirrored 0,0 (0,0,7,10)"},
    };
    auto image = MakeImage(10, 10, 0xFFFFFFFFu);
    for (const auto& c : cases) {
        RecordingImage dest(100, 100);
        Graphics g(&dest);
        g.SetClip(c.clip);
        g.DrawImageMirrored(image.get(), c.x, c.y, c.mirror);
        EXPECT_EQ(dest.mCalls, (Calls{c.expected})) << c.name;
    }
}

TEST(GraphicsTest, SourceRectPastTheImageDrawsNothing)
{
    auto image = MakeImage(10, 10, 0xFFFFFFFFu);
    RecordingImage dest(100, 100);
    Graphics g(&dest);
    // A source rectangle reaching past the image is refused as a whole, not trimmed: 5 + 6 = 11
    // exceeds the width of 10. The last draw has a valid source but lies beyond the destination.
    g.DrawImage(image.get(), 0, 0, Rect(5, 0, 6, 10));
    g.DrawImage(image.get(), 0, 0, Rect(0, 5, 10, 6));
    g.DrawImage(image.get(), 200, 0);
    EXPECT_TRUE(dest.mCalls.empty());
}

TEST(GraphicsTest, CellsOutsideTheGridDrawNothing)
{
    auto image = MakeImage(40, 20, 0xFFFFFFFFu);
    image->mNumCols = 4;
    image->mNumRows = 2;
    RecordingImage dest(100, 100);
    Graphics g(&dest);
    // Four columns by two rows make 10 x 10 cells numbered 0 to 7 row by row. Indexes -1 and 8 and
    // column 4 are outside; index 5 is column 1 of row 1, so its source starts at 10,10.
    g.DrawImageCell(image.get(), 0, 0, -1);
    g.DrawImageCell(image.get(), 0, 0, 8);
    g.DrawImageCell(image.get(), 0, 0, 4, 0);
    g.DrawImageCell(image.get(), 0, 0, 5);
    EXPECT_EQ(dest.mCalls, (Calls{"Blit 0,0 (10,10,10,10)"}));
}

TEST(GraphicsTest, AnimationFrameCell)
{
    auto image = MakeImage(40, 10, 0xFFFFFFFFu);
    image->mNumCols = 4;
    image->mAnim = std::make_unique<ImageAnim>();
    image->mAnim->mFrameDelay = 10;
    image->mAnim->Compute(4, 0, 0);
    RecordingImage dest(100, 100);
    Graphics g(&dest);
    // Time 25 at a delay of 10 per frame selects frame 2, whose cell starts at x 20.
    g.DrawImageAnimFrame(image.get(), 1, 2, 25);
    EXPECT_EQ(dest.mCalls, (Calls{"Blit 1,2 (20,0,10,10)"}));
}

TEST(GraphicsTest, TransformedImageGoesThroughTheMatrixPath)
{
    auto image = MakeImage(10, 20, 0xFFFFFFFFu);
    RecordingImage dest(100, 100);
    Graphics g(&dest);
    g.PushTransform(Matrix3::MakeScale(2, 2));
    g.DrawImage(image.get(), 3, 4);
    // The matrix places the image's centre, not its corner. The centre of the 10 x 20 image drawn
    // at 3,4 is (8,14), which doubles to (16,28).
    EXPECT_EQ(dest.mCalls, (Calls{"BlitMatrix 0,0 [2 0 16; 0 2 28] (0,0,10,20)"}));
}

TEST(GraphicsTest, SimpleTransformsPickCheapPaths)
{
    auto image = MakeImage(10, 10, 0xFFFFFFFFu);
    RecordingImage dest(100, 100);
    Graphics g(&dest);
    // The given position is where the image's centre goes. Doubled to 20 x 20 it starts at 50 - 10
    // = 40, mirrored at 50 - 5 = 45, and moved by 3 at 48. None of the three needs the general
    // matrix path.
    Transform2D scale;
    scale.Scale(2, 2);
    g.DrawImageTransform(image.get(), scale, 50, 50);
    Transform2D mirror;
    mirror.Scale(-1, 1);
    g.DrawImageTransform(image.get(), mirror, 50, 50);
    Transform2D move;
    move.Translate(3, 0);
    g.DrawImageTransform(image.get(), move, 50, 50);
    EXPECT_EQ(dest.mCalls, (Calls{"BlitStretched (40,40,20,20) (0,0,10,10)", "BlitMirrored 45,45 (0,0,10,10)",
                                  "Blit 48,45 (0,0,10,10)"}));
}

// An image laid out for an 800 x 600 screen on a 1200 x 900 one: both edges
// scaled, so neighbouring pieces meet. Unknown or equal screens draw as is.
TEST(GraphicsTest, ScaledToViewStretchesToTheScreen)
{
    struct ScreenHost : GraphicsHost {
        int GetScreenWidth() const override { return mWidth; }
        int GetScreenHeight() const override { return mHeight; }
        int mWidth = 1200, mHeight = 900;
    } host;
    auto image = MakeImage(10, 10, 0xFFFFFFFFu);
    RecordingImage dest(2000, 2000);
    Graphics g(&dest);
    // No host is registered yet, so the screen size is unknown and this draw is the unscaled first
    // entry.
    g.DrawImageScaledToView(image.get(), Rect(0, 0, 10, 10), 3, 4, 800, 600);
    ImageRegistry::Get().SetHost(&host);
    // The factor is 1200 / 800 = 1.5. The left edge 3 becomes 4.5, cut to 4, and the right edge 13
    // becomes 19.5, cut to 19, so the width is 15. The next piece starts at 13 and so also lands
    // on 19, without a gap or overlap.
    g.DrawImageScaledToView(image.get(), Rect(0, 0, 10, 10), 3, 4, 800, 600);
    g.DrawImageScaledToView(image.get(), Rect(0, 0, 10, 10), 13, 14, 800, 600);
    g.DrawImageScaledToView(image.get(), Rect(0, 0, 10, 10), 3, 4, 1200, 900);
    g.DrawImageScaledToView(image.get(), Rect(0, 0, 10, 10), 3, 4, 0, 600);
    ImageRegistry::Get().SetHost(nullptr);
    EXPECT_EQ(dest.mCalls,
              (Calls{"Blit 3,4 (0,0,10,10)", "BlitStretched (4,6,15,15) (0,0,10,10)",
                     "BlitStretched (19,21,15,15) (0,0,10,10)", "Blit 3,4 (0,0,10,10)", "Blit 3,4 (0,0,10,10)"}));
}

// On a hardware destination without a transform the 3D interface takes the
// exact scaled rectangle (3 x 1.5 = 4.5); under a transform, or when the host
// has no 3D interface, the stretch goes to the destination as on software.
TEST(GraphicsTest, ScaledToViewGoesStraightToTheThreeDInterfaceOnHardware)
{
    struct HardwareImage : KovaTest::RecordingImage {
        using RecordingImage::RecordingImage;
        bool IsHardwareImage() const override { return true; }
    };
    struct ThreeDHost : GraphicsHost {
        int GetScreenWidth() const override { return 1200; }
        int GetScreenHeight() const override { return 900; }
        // The result tells the caller whether the draw was taken over; false makes it fall back to
        // the destination image. The call is logged either way.
        bool StretchBltF(MemoryImage&, const DRect& d, const Rect& s, const Color&, int, bool linear) override
        {
            std::ostringstream out;
            out << "StretchBltF " << d.mX << "," << d.mY << "," << d.mWidth << "," << d.mHeight << " "
                << KovaTest::RecordingImage::R(s) << (linear ? " linear" : "");
            mCalls.push_back(out.str());
            return mHasInterface;
        }
        Calls mCalls;
        bool mHasInterface = true;
    } host;
    auto image = MakeImage(10, 10, 0xFFFFFFFFu);
    HardwareImage dest(2000, 2000);
    Graphics g(&dest);
    ImageRegistry::Get().SetHost(&host);
    g.DrawImageScaledToView(image.get(), Rect(0, 0, 10, 10), 3, 4, 800, 600);
    // Even a transform that moves nothing counts as one, so this draw skips the 3D interface.
    g.PushTransform(Matrix3::MakeTranslate(0, 0));
    g.DrawImageScaledToView(image.get(), Rect(0, 0, 10, 10), 3, 4, 800, 600);
    g.PopTransform();
    host.mHasInterface = false;
    g.DrawImageScaledToView(image.get(), Rect(0, 0, 10, 10), 3, 4, 800, 600);
    ImageRegistry::Get().SetHost(nullptr);
    EXPECT_EQ(host.mCalls,
              (Calls{"StretchBltF 4.5,6,15,15 (0,0,10,10) linear", "StretchBltF 4.5,6,15,15 (0,0,10,10) linear"}));
    // The host sees the first and third draws. The destination gets the second, because of the
    // transform, and the third, because the host declined it.
    ASSERT_EQ(dest.mCalls.size(), 2u);
    EXPECT_EQ(dest.mCalls[1], "BlitStretched (4,6,15,15) (0,0,10,10)");
}

// Tiles are listed as destination position and source rect; the corners,
// then top, bottom, left and right edges, then the centre.
TEST(GraphicsTest, TiledBoxLayout)
{
    auto image = MakeImage(30, 30, 0xFFFFFFFFu);
    RecordingImage dest(200, 200);
    Graphics g(&dest);
    g.DrawImageTiledBox(Rect(0, 0, 100, 40), image.get());
    // The 30 x 30 image splits into 10 pixel pieces. After the corners, 80 x 20 pixels remain in
    // the middle: 8 tiles each for top and bottom, 2 each for left and right, and 8 x 2 = 16 for
    // the centre.
    ASSERT_EQ(dest.mCalls.size(), 4u + 8 + 8 + 2 + 2 + 16);
    EXPECT_EQ(dest.mCalls[0], "Blit 0,0 (0,0,10,10)");
    EXPECT_EQ(dest.mCalls[1], "Blit 90,0 (20,0,10,10)");
    EXPECT_EQ(dest.mCalls[3], "Blit 90,30 (20,20,10,10)");
    EXPECT_EQ(dest.mCalls[4], "Blit 10,0 (10,0,10,10)");
    EXPECT_EQ(dest.mCalls[11], "Blit 80,0 (10,0,10,10)");
    EXPECT_EQ(dest.mCalls.back(), "Blit 80,20 (10,10,10,10)");

    dest.mCalls.clear();
    // Two 10 pixel corners don't fit into 15, so each is cut to 15 / 2 = 7. The right corner keeps
    // its outer columns, 23 to 29, and one column is left for the middle.
    g.DrawImageTiledBox(Rect(0, 0, 15, 30), image.get());
    EXPECT_EQ(dest.mCalls[0], "Blit 0,0 (0,0,7,10)");
    EXPECT_EQ(dest.mCalls[1], "Blit 8,0 (23,0,7,10)");
    EXPECT_EQ(dest.mCalls[4], "Blit 7,0 (7,0,1,10)");
}

TEST(GraphicsTest, TiledBoxSameSizeIsOneBlit)
{
    auto image = MakeImage(30, 30, 0xFFFFFFFFu);
    RecordingImage dest(200, 200);
    Graphics g(&dest);
    g.DrawImageTiledBox(Rect(5, 5, 30, 30), image.get());
    EXPECT_EQ(dest.mCalls, (Calls{"Blit 5,5 (0,0,30,30)"}));
}

// Slice lines that leave no middle (or a negative one) must not loop for
// ever: those strips are skipped and the borders still drawn.
TEST(GraphicsTest, TiledBoxInsetsSkipEmptyMiddles)
{
    auto image = MakeImage(30, 30, 0xFFFFFFFFu);
    struct Case {
        int left, right, top, bottom;
    };
    // Right and bottom are positions of slice lines in the image, not border widths. The cases
    // give, in turn, a middle of zero width, negative width, zero height and negative height. Only
    // the number of calls is bounded, since the point is that tiling ends.
    for (const Case& c : {Case{10, 10, 10, 20}, Case{20, 10, 10, 20}, Case{10, 20, 15, 15}, Case{10, 20, 20, 5}}) {
        RecordingImage dest(200, 200);
        Graphics g(&dest);
        g.DrawImageTiledBoxInsets(Rect(0, 0, 60, 60), image.get(), c.left, c.right, c.top, c.bottom);
        EXPECT_GE(dest.mCalls.size(), 1u);
        EXPECT_LE(dest.mCalls.size(), 50u);
    }
    RecordingImage dest(200, 200);
    Graphics g(&dest);
    // The line at 20 leaves a right border of 30 - 20 = 10, so that corner is drawn at 50 - 10 =
    // 40.
    g.DrawImageTiledBoxInsets(Rect(0, 0, 50, 30), image.get(), 10, 20, 10, 20);
    EXPECT_EQ(dest.mCalls[0], "Blit 0,0 (0,0,10,10)");
    EXPECT_EQ(dest.mCalls[1], "Blit 40,0 (20,0,10,10)");
    EXPECT_EQ(dest.mCalls[4], "Blit 10,0 (10,0,10,10)");
}

// The expected text gives the number of spans and then each one as row:start+width.
struct PolygonCase {
    const char* name;
    std::vector<Point> points;
    Rect clip;
    std::string expected;
};

TEST(GraphicsTest, PolygonScanConversion)
{
    // A row holds one span for each pair of edge crossings, cut to the clip: -5 to 50 becomes
    // 0+10. A polygon beside the clip still makes a call, with no spans in it.
    const PolygonCase cases[] = {
        {"square", {{0, 0}, {4, 0}, {4, 3}, {0, 3}}, Rect(0, 0, 100, 100), "Spans 3 0:0+4 1:0+4 2:0+4"},
        {"clipped", {{-5, 0}, {50, 0}, {50, 2}, {-5, 2}}, Rect(0, 0, 10, 10), "Spans 2 0:0+10 1:0+10"},
        {"triangle", {{0, 0}, {4, 4}, {0, 4}}, Rect(0, 0, 100, 100), "Spans 4 0:0+1 1:0+2 2:0+3 3:0+4"},
        {"outside sideways", {{20, 0}, {30, 0}, {30, 2}, {20, 2}}, Rect(0, 0, 10, 10), "Spans 0"},
        // The bow tie crossing at (2, 2) fills both lobes.
        {"bow tie",
         {{0, 0}, {4, 4}, {4, 0}, {0, 4}},
         Rect(0, 0, 100, 100),
         "Spans 8 0:0+1 0:3+1 1:0+2 1:2+2 2:0+2 2:2+2 3:0+1 3:3+1"},
    };
    for (const auto& c : cases) {
        RecordingImage dest(100, 100);
        Graphics g(&dest);
        g.SetClip(c.clip);
        g.FillPolygon(c.points.data(), int(c.points.size()), false);
        EXPECT_EQ(dest.mCalls, (Calls{c.expected})) << c.name;
    }
    RecordingImage dest(100, 100);
    Graphics g(&dest);
    g.FillPolygon(nullptr, 0, false);
    // A polygon wholly above the clip has no rows to scan, so unlike the one beside it, it makes
    // no call at all.
    const Point above[] = {{0, -10}, {5, -10}, {5, -5}};
    g.FillPolygon(above, 3, false);
    EXPECT_TRUE(dest.mCalls.empty());
}

TEST(GraphicsTest, PolygonSpansBeyond8192AreDropped)
{
    // This shape needs one span per row, 9000 in total. Rows 0 to 8191 use up the limit, and row
    // 8192 keeps its background.
    const Point tall[] = {{0, 0}, {1, 0}, {1, 9000}, {0, 9000}};
    auto dest = MakeImage(2, 9000, 0xFF000000u);
    Graphics g(dest.get());
    g.SetColor(Color(255, 255, 255));
    g.FillPolygon(tall, 4, false);
    EXPECT_EQ(PixelAt(*dest, 0, 8191), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(*dest, 0, 8192), 0xFF000000u);
}

TEST(GraphicsTest, StarLeavesItsCentreEmpty)
{
    // The edges cross row 11 near x 6, 6.4, 13.6 and 14. Crossings are filled in pairs, so pixel
    // 10 lies in the gap between the second and third.
    const Point star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    auto dest = MakeImage(20, 20, 0xFF000000u);
    Graphics g(dest.get());
    g.SetColor(Color(255, 255, 255));
    g.FillPolygon(star, 5, false);
    EXPECT_EQ(PixelAt(*dest, 10, 11), 0xFF000000u);
    EXPECT_EQ(PixelAt(*dest, 10, 3), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(*dest, 2, 7), 0xFFFFFFFFu);
}

TEST(GraphicsTest, AntiAliasedPolygonCoversInteriorFully)
{
    const Point tri[] = {{0, 0}, {20, 10}, {0, 10}};
    auto dest = MakeImage(24, 12, 0x00000000u);
    Graphics g(dest.get());
    g.SetColor(Color(255, 255, 255));
    // Full coverage gives 0xFE rather than 0xFF in the colour channels, as 255 x 255 >> 8 = 254.
    // The slanted edge y = x / 2 runs through pixel 10,5, which is why that one is only partly
    // covered.
    g.FillPolygonAA(tri, 3, false);
    // Interior pixel fully covered; far outside untouched; an edge pixel partial.
    EXPECT_EQ(PixelAt(*dest, 2, 8), 0xFFFEFEFEu);
    EXPECT_EQ(PixelAt(*dest, 22, 2), 0u);
    uint32_t edge = PixelAt(*dest, 10, 5) >> 24;
    EXPECT_GT(edge, 0u);
    EXPECT_LT(edge, 255u);
}

TEST(GraphicsTest, SceneWithTranslationAndClip)
{
    auto dest = MakeImage(8, 8, 0xFF000000u);
    auto sprite = MakeImage(4, 4, 0xFF00FF00u);
    Graphics g(dest.get());
    g.Translate(2, 2);
    // The clip is translated too and covers columns 2 to 5 and rows 2 to 4. The sprite lands on 1
    // to 4, so pixel 5,4 gets only the red fill over black, while 2,2 and 4,4 mix red with the
    // sprite's green.
    g.SetClip(0, 0, 4, 3);
    g.DrawImage(sprite.get(), -1, -1);
    g.SetColor(Color(255, 0, 0, 128));
    g.FillRect(0, 0, 8, 8);
    EXPECT_EQ(PixelAt(*dest, 1, 1), 0xFF000000u);
    // Alpha 128 gives 255 x 128 >> 8 = 127, or 0x7F, for the red, and the green beneath is halved
    // to the same value.
    EXPECT_EQ(PixelAt(*dest, 2, 2), 0xFF7F7F00u);
    EXPECT_EQ(PixelAt(*dest, 4, 4), 0xFF7F7F00u);
    EXPECT_EQ(PixelAt(*dest, 5, 4), 0xFF7F0000u);
    EXPECT_EQ(PixelAt(*dest, 6, 4), 0xFF000000u);
    EXPECT_EQ(PixelAt(*dest, 4, 5), 0xFF000000u);
}

TEST(GraphicsTest, TintedAndAdditiveScene)
{
    auto dest = MakeImage(4, 1, 0xFF404040u);
    auto sprite = MakeImage(2, 1, 0xFF808080u);
    Graphics g(dest.get());
    // Additive drawing sums the channels: 0x40 + 0x80 = 0xC0.
    g.SetDrawMode(DrawMode_Additive);
    g.DrawImage(sprite.get(), 0, 0);
    g.SetDrawMode(DrawMode_Normal);
    g.SetTintImages(true);
    g.SetColor(Color(0, 0, 255));
    g.DrawImage(sprite.get(), 2, 0);
    EXPECT_EQ(PixelAt(*dest, 0, 0), 0xFFC0C0C0u);
    // Blue channel 128 x 255 >> 8 = 127, blended at alpha 255: 127 x 255 >> 8 + 64 >> 8.
    EXPECT_EQ(PixelAt(*dest, 2, 0), 0xFF00007Eu);
}

// A clip set outside the image (a copied state or a huge clip) never
// writes outside the pixels.
TEST(GraphicsTest, ClipOutsideTheImageStaysInside)
{
    auto dest = MakeImage(4, 4, 0xFF000000u);
    auto sprite = MakeImage(8, 8, 0xFFFFFFFFu);
    Graphics g(dest.get());
    // Assigning the field directly bypasses the cut to the image size that SetClip makes, so the
    // drawing code itself has to stay within the pixels.
    g.mClip = Rect(-1000, -1000, 3000, 3000);
    g.SetColor(Color(255, 0, 0));
    g.DrawImage(sprite.get(), -2, -2);
    g.FillRect(-5, -5, 20, 20);
    g.DrawLine(-10, -10, 30, 25);
    g.DrawLineAA(-10, 20, 30, -5);
    const Point poly[] = {{-20, -20}, {40, -20}, {10, 50}};
    g.FillPolygon(poly, 3, false);
    g.FillPolygonAA(poly, 3, false);
    g.ClearRect(-5, -5, 20, 20);
    // The 16 pixels are followed by a guard word at index 16; a write running just past the end
    // would change it.
    EXPECT_EQ(dest->GetBits()[16], kBitsGuardWord);
}

} // namespace
