// The widget manager's view: the matrix step of the coordinate mapping and
// drawing the whole tree onto any target.

#include <gtest/gtest.h>

#include <memory>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "tests/kova/widgets/WidgetTestSupport.h"

namespace {

using namespace Kova;
using KovaTest::WidgetApp;

// A window point mapped to the application and that point mapped back:
// each direction maps the rectangles first, then takes its matrix.
struct MappingCase {
    const char* mName;
    Rect mAppRect;
    Rect mWindowRect;
    Matrix3 mMatrix;
    bool mAppToWindow; // the matrix given maps application to window points
    int mWindowX, mWindowY;
    int mAppX, mAppY;
    // Kept apart from the window point, because the way back need not return to it: both
    // directions apply the rectangles before the matrix, so they are not exact inverses when both
    // do something.
    int mBackX, mBackY;
};

Matrix3 Scale(float sx, float sy)
{
    return Matrix3::MakeScale(sx, sy);
}
Matrix3 Shift(float tx, float ty)
{
    return Matrix3::MakeTranslate(tx, ty);
}

// The flag says which direction the matrix was given for; the other one uses its inverse. The
// first two rows describe one mapping from both sides: a scale of 2 for application to window and
// 0.5 for window to application both take 200,100 to 100,50 and back.
const MappingCase kMappings[] = {
    {"WindowScaledByTwo", Rect(0, 0, 800, 600), Rect(0, 0, 800, 600), Scale(2, 2), true, 200, 100, 100, 50, 200, 100},
    {"GivenForWindowToApp", Rect(0, 0, 800, 600), Rect(0, 0, 800, 600), Scale(0.5f, 0.5f), false, 200, 100, 100, 50,
     200, 100},
    // (300, 200) -> rectangles (400, 300) -> (410, 320); back: (305, 210) -> (295, 190).
    {"AfterTheRectangles", Rect(0, 0, 800, 600), Rect(100, 50, 400, 300), Shift(10, 20), false, 300, 200, 410, 320, 295,
     190},
    {"ShiftedWindow", Rect(0, 0, 800, 600), Rect(0, 0, 800, 600), Shift(-5, 7), true, 95, 107, 100, 100, 95, 107},
};

class ViewMatrix : public testing::TestWithParam<MappingCase> {};

TEST_P(ViewMatrix, MapsBothWays)
{
    const MappingCase& c = GetParam();
    WidgetApp app;
    WidgetManager& wm = app.Manager();
    wm.SetViewRects(c.mAppRect, c.mWindowRect);
    wm.SetViewMatrix(c.mMatrix, c.mAppToWindow);
    int x = c.mWindowX, y = c.mWindowY;
    wm.WindowToApp(x, y);
    EXPECT_EQ(x, c.mAppX);
    EXPECT_EQ(y, c.mAppY);
    // Starts again from the expected point, not from the result above, so a mistake in one
    // direction does not spoil the check of the other.
    x = c.mAppX;
    y = c.mAppY;
    wm.AppToWindow(x, y);
    EXPECT_EQ(x, c.mBackX);
    EXPECT_EQ(y, c.mBackY);
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, ViewMatrix, testing::ValuesIn(kMappings),
                         [](const testing::TestParamInfo<MappingCase>& info) { return info.param.mName; });

TEST(ViewMatrixLimits, TruncatesAndHoldsHugeAndSingularMappings)
{
    WidgetApp app;
    WidgetManager& wm = app.Manager();
    // WidgetApp sets two equal rectangles, so the matrix acts alone. 5 / 3 is 1.67 and gives 1;
    // -1.67 gives -1, where rounding down would give -2.
    wm.SetViewMatrix(Scale(1.0f / 3.0f, -1.0f / 3.0f), false);
    int x = 5, y = 5;
    wm.WindowToApp(x, y);
    EXPECT_EQ(x, 1) << "toward zero";
    EXPECT_EQ(y, -1) << "toward zero";
    // 100 * 1e30 does not fit an int, and converting such a float directly is undefined in C++.
    // The mapping has to hold the result near the limit of the right sign; the exact value is left
    // open.
    wm.SetViewMatrix(Scale(1e30f, -1e30f), true);
    x = 100;
    y = 100;
    wm.AppToWindow(x, y);
    EXPECT_GT(x, 2000000000);
    EXPECT_LT(y, -2000000000);
    wm.SetViewMatrix(Scale(0, 0), true); // no inverse: every point maps to 0
    x = 10;
    y = 10;
    wm.WindowToApp(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

// Fills its area with its colour; with a partner, queues a deferred draw of it.
class Swatch : public Widget {
public:
    Swatch(uint32_t color, int x, int y) : mColor(color) { Resize(x, y, 10, 10); }
    void Draw(Graphics* g) override
    {
        // The graphics origin is the widget's own corner, so 0,0 here lands at the swatch's
        // position in the picture.
        g->SetColor(Color(mColor));
        g->FillRect(0, 0, mWidth, mHeight);
        ++mDraws;
        // The answer is kept because it tells whether a drawing pass is open: true while the tree
        // is being drawn, false once the pass is over.
        if (mDeferred)
            mDeferredQueued = mManager->RequestDeferredDraw(mDeferred, 5);
    }
    // Covers just a 2 x 2 corner, so the swatch's own colour stays visible in its middle and both
    // draws can be checked.
    void DrawDeferred(Graphics* g, int) override
    {
        g->SetColor(Color(0xFFFFFFFFu));
        g->FillRect(0, 0, 2, 2);
    }
    uint32_t mColor;
    int mDraws = 0;
    Widget* mDeferred = nullptr;
    bool mDeferredQueued = false;
};

TEST(DrawAllTo, DrawsEveryVisibleWidgetDirtyOrNotAndTheDeferredDraws)
{
    WidgetApp app;
    WidgetManager& wm = app.Manager();
    Swatch red(0xFFFF0000, 0, 0), green(0xFF00FF00, 20, 0), hidden(0xFF0000FF, 40, 0);
    hidden.SetVisible(false);
    for (Swatch* s : {&red, &green, &hidden})
        wm.AddChild(s);
    // Red is drawn before green, so the request is made while green still has its normal draw
    // ahead. The white corner survives only if deferred draws come after the ordinary ones.
    red.mDeferred = &green;
    // The screen has drawn them already: none is dirty.
    for (Swatch* s : {&red, &green, &hidden})
        s->mDirty = false;

    MemoryImage picture;
    picture.Create(60, 10);
    Graphics g(&picture);
    wm.DrawAllTo(&g);
    // Pixels lie row by row, 60 to a row: 5 * 60 + 25 is the point 25,5 inside the green swatch,
    // and index 20 is its top left corner.
    const uint32_t* bits = picture.GetBits();
    EXPECT_EQ(bits[5 * 60 + 5], 0xFFFF0000u);
    EXPECT_EQ(bits[5 * 60 + 25], 0xFF00FF00u);
    EXPECT_EQ(bits[5 * 60 + 45], 0u) << "hidden widgets are not drawn";
    EXPECT_TRUE(red.mDeferredQueued);
    EXPECT_EQ(bits[20], 0xFFFFFFFFu) << "the deferred draw at the green swatch";
    EXPECT_FALSE(red.mDirty) << "the screen's dirty state is left alone";
    EXPECT_FALSE(wm.RequestDeferredDraw(&green, 1)) << "no pass is open afterwards";
    // The swatches are locals that are destroyed before the application, so the manager must drop
    // them first.
    for (Swatch* s : {&red, &green, &hidden})
        wm.RemoveChild(s);
}

} // namespace
