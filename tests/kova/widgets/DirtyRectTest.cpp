// Redrawing parts of the screen: a dirty rectangle is drawn again through
// every widget there in order, clips inside it stay inside it, and nearby
// rectangles are joined.

#include <gtest/gtest.h>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/GraphicsUtil.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "tests/kova/widgets/WidgetTestSupport.h"

namespace {

using namespace Kova;
using KovaTest::WidgetApp;

/// Fills itself with its colour; with mWholeClip it first asks for a clip of the whole screen.
class FillWidget : public Widget {
public:
    FillWidget(int x, int y, int w, int h, uint32_t color) : mColor(color) { Resize(x, y, w, h); }
    // Drawing uses the widget's own coordinates, so a clip at (-mX, -mY) starts at the screen's
    // corner. The draw count lets tests see whether a pass visited the widget at all.
    void Draw(Graphics* g) override
    {
        ++mDraws;
        if (mWholeClip)
            g->SetClip(-mX, -mY, 800, 600);
        g->SetColor(Color(mColor));
        g->FillRect(0, 0, mWidth, mHeight);
    }
    uint32_t mColor;
    bool mWholeClip = false;
    int mDraws = 0;
};

class DirtyRectTest : public ::testing::Test {
protected:
    // Draws one whole frame first, so that each test starts from known pixels with nothing left to
    // redraw.
    DirtyRectTest()
    {
        mScreen.Create(800, 600);
        Manager().mScreenImage = &mScreen;
        Manager().AddChild(&mBack);
        Manager().AddChild(&mFront);
        EXPECT_TRUE(Manager().DrawScreen());
    }
    // The widgets are members of the fixture and are destroyed before mApp, so the manager has to
    // let go of them here.
    ~DirtyRectTest() override { Manager().RemoveAllChildren(false, false); }
    WidgetManager& Manager() { return mApp.Manager(); }
    uint32_t At(int x, int y) { return GetImagePixel(&mScreen, x, y) & 0xFFFFFF; }

    WidgetApp mApp;
    MemoryImage mScreen;
    FillWidget mBack{0, 0, 800, 600, 0x112233};
    FillWidget mFront{100, 100, 200, 200, 0x445566};
};

TEST_F(DirtyRectTest, ARectangleIsDrawnAgainThroughEveryWidgetThereAndNothingElse)
{
    // The colour changes without marking the widget, so the new colour shows exactly where pixels
    // were drawn again and the old one everywhere else.
    mBack.mColor = 0x778899;
    mBack.MarkDirtyRect(Rect(50, 50, 100, 100));
    EXPECT_FALSE(mBack.mDirty) << "the widget is not drawn whole";
    EXPECT_TRUE(Manager().HasDirtyWidget()) << "the loop must not sleep past it";
    EXPECT_TRUE(Manager().DrawScreen());
    EXPECT_EQ(At(60, 60), 0x778899u) << "inside the rectangle";
    EXPECT_EQ(At(120, 120), 0x445566u) << "the widget in front is drawn over it again";
    EXPECT_EQ(At(160, 60), 0x112233u) << "outside the rectangle nothing is drawn";
    EXPECT_EQ(At(400, 400), 0x112233u);
    EXPECT_FALSE(Manager().HasDirtyWidget());
    EXPECT_TRUE(Manager().GetDirtyRects().empty());
}

TEST_F(DirtyRectTest, AWidgetKeptToItsBoundsIsNotDrawnForARectangleElsewhere)
{
    const int front = mFront.mDraws, back = mBack.mDraws;
    mBack.MarkDirtyRect(Rect(400, 400, 10, 10));
    EXPECT_TRUE(Manager().DrawScreen());
    EXPECT_EQ(mBack.mDraws, back + 1);
    EXPECT_EQ(mFront.mDraws, front) << "nothing of it could show there";
    mFront.mClip = false;
    // The same rectangle again, with mFront's clipping off as the one difference.
    mBack.MarkDirtyRect(Rect(400, 400, 10, 10));
    EXPECT_TRUE(Manager().DrawScreen());
    EXPECT_EQ(mFront.mDraws, front + 1) << "a widget that may draw outside its bounds is drawn";
}

TEST_F(DirtyRectTest, AClipSetInsideTheRectangleStaysInsideIt)
{
    mBack.mColor = 0x778899;
    // The widget now asks for the whole screen while drawing; the pixel at x 415 lies just outside
    // the rectangle's 400 to 409 and has to keep its old colour.
    mBack.mWholeClip = true;
    mBack.MarkDirtyRect(Rect(400, 400, 10, 10));
    EXPECT_TRUE(Manager().DrawScreen());
    EXPECT_EQ(At(405, 405), 0x778899u);
    EXPECT_EQ(At(415, 405), 0x112233u);
    EXPECT_EQ(At(20, 20), 0x112233u);
}

TEST_F(DirtyRectTest, RectanglesAreInTheScreensCoordinatesAndInsideTheWidget)
{
    // Cut to the widget, the rectangle becomes (0, 10, 50, 20); moved by the widget's position
    // (100, 100) it is (100, 110, 50, 20).
    mFront.MarkDirtyRect(Rect(-50, 10, 100, 20));
    ASSERT_EQ(Manager().GetDirtyRects().size(), 1u);
    EXPECT_EQ(Manager().GetDirtyRects()[0], Rect(100, 110, 50, 20));
}

TEST_F(DirtyRectTest, AWholeFrameTakesTheRectanglesAlong)
{
    mBack.MarkDirtyRect(Rect(10, 10, 10, 10));
    Manager().MarkTreeDirty();
    EXPECT_TRUE(Manager().DrawScreen());
    EXPECT_TRUE(Manager().GetDirtyRects().empty());
}

TEST_F(DirtyRectTest, OverlappingOrAdjacentRectanglesJoinAndTheirNumberIsBounded)
{
    WidgetManager& m = Manager();
    m.AddDirtyRect(Rect(0, 0, 10, 10));
    // Joined, the two span 0 to 15 both ways. The next rectangle fits exactly against that box:
    // 225 + 75 pixels make the 300 of the joined one.
    m.AddDirtyRect(Rect(5, 5, 10, 10));
    ASSERT_EQ(m.GetDirtyRects().size(), 1u) << "overlapping";
    EXPECT_EQ(m.GetDirtyRects()[0], Rect(0, 0, 15, 15));
    m.AddDirtyRect(Rect(15, 0, 5, 15));
    ASSERT_EQ(m.GetDirtyRects().size(), 1u) << "side by side, nothing drawn twice";
    EXPECT_EQ(m.GetDirtyRects()[0], Rect(0, 0, 20, 15));
    m.AddDirtyRect(Rect(400, 400, 10, 10));
    EXPECT_EQ(m.GetDirtyRects().size(), 2u) << "far apart";
    // Each is 10 wide with a gap of 20 to the next, so they do not touch and it is the limit on
    // their number that forces joining.
    for (int i = 0; i < 40; ++i)
        m.AddDirtyRect(Rect(30 * i, 300, 10, 10));
    EXPECT_LE(m.GetDirtyRects().size(), 16u);
    for (int i = 0; i < 40; ++i) {
        bool covered = false;
        // The intersection equals the small rectangle only if r contains it whole. Joining may
        // enlarge what is redrawn but must not lose a part, even for rectangles past the screen's
        // right edge.
        for (const Rect& r : m.GetDirtyRects())
            covered = covered || r.Intersection(Rect(30 * i, 300, 10, 10)) == Rect(30 * i, 300, 10, 10);
        EXPECT_TRUE(covered) << i;
    }
}

TEST_F(DirtyRectTest, OverlappingRectanglesWhoseBoxCostsMoreStayApartAndDrawTheirCommonPartOnce)
{
    // A small rectangle crossing the corner of a large one: their box would
    // add far more pixels than the part drawn twice.
    mFront.mColor = 0x80445566;
    Manager().MarkTreeDirty();
    EXPECT_TRUE(Manager().DrawScreen());
    // The reference colour after exactly one blend of the half transparent front; a second blend
    // would shift it.
    const uint32_t blended = At(150, 150);
    // The box of both would be 540 x 300 = 162000 pixels. The two cover 138000 together and share
    // only 30 x 60 = 1800, so joining would add 24000 pixels to save 1800.
    mBack.MarkDirtyRect(Rect(120, 0, 440, 300));
    mBack.MarkDirtyRect(Rect(20, 100, 130, 60));
    EXPECT_EQ(Manager().GetDirtyRects(), (std::vector<Rect>{Rect(120, 0, 440, 300), Rect(20, 100, 130, 60)}));
    EXPECT_TRUE(Manager().DrawScreen());
    // The three points lie in the common part, in the small rectangle alone and in the large one
    // alone.
    EXPECT_EQ(At(130, 130), blended) << "each pass draws from the back: the translucent front is blended once";
    EXPECT_EQ(At(110, 130), blended);
    EXPECT_EQ(At(200, 200), blended);
}

} // namespace
