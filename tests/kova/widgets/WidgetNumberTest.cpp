// Numbers drawn from a strip of the ten digits: one cell per digit, placed
// left to right, each cut out of the strip by the clip alone.

#include <gtest/gtest.h>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/widgets/Widget.h"
#include "tests/kova/graphics/GraphicsTestUtil.h"
#include "tests/kova/graphics/RecordingImage.h"

namespace {

using namespace Kova;
using Calls = std::vector<std::string>;

struct NumberCase {
    const char* name;
    int number;
    int spacing;
    Calls expected;
};

TEST(WidgetNumberTest, EachDigitIsItsOwnCellOfTheStrip)
{
    // Cells 7 wide and 9 high; the number starts at (20, 30).
    const NumberCase cases[] = {
        {"zero draws one digit", 0, 2, {"Blit 20,30 (0,0,7,9)"}},
        {"one digit", 9, 2, {"Blit 20,30 (63,0,7,9)"}},
        {"a zero inside the number", 105, 2, {"Blit 20,30 (7,0,7,9)", "Blit 29,30 (0,0,7,9)", "Blit 38,30 (35,0,7,9)"}},
        {"negative spacing overlaps the cells", 10, -3, {"Blit 20,30 (7,0,7,9)", "Blit 24,30 (0,0,7,9)"}},
        {"ten digits",
         2147483647,
         0,
         {"Blit 20,30 (14,0,7,9)", "Blit 27,30 (7,0,7,9)", "Blit 34,30 (28,0,7,9)", "Blit 41,30 (49,0,7,9)",
          "Blit 48,30 (28,0,7,9)", "Blit 55,30 (56,0,7,9)", "Blit 62,30 (21,0,7,9)", "Blit 69,30 (42,0,7,9)",
          "Blit 76,30 (28,0,7,9)", "Blit 83,30 (49,0,7,9)"}},
    };
    // Ten cells of 7 pixels, with digit d starting at x = 7 * d, so 9 is cut from x 63. The pen
    // moves on by 7 plus the spacing: 105 with spacing 2 lands at 20, 29 and 38, and 10 with
    // spacing -3 at 20 and 24.
    auto strip = KovaTest::MakeImage(70, 9, 0xFFFFFFFFu);
    Widget widget;
    for (const auto& c : cases) {
        // A new image for each case, because the recorded calls pile up in mCalls.
        KovaTest::RecordingImage dest(200, 100);
        Graphics g(&dest);
        widget.DrawNumberFromStrip(&g, c.number, 20, 30, strip.get(), c.spacing);
        EXPECT_EQ(dest.mCalls, c.expected) << c.name;
    }
}

TEST(WidgetNumberTest, TheCallersContextKeepsItsClipAndOffset)
{
    auto strip = KovaTest::MakeImage(70, 9, 0xFFFFFFFFu);
    KovaTest::RecordingImage dest(200, 100);
    Graphics g(&dest);
    g.Translate(100, 10);
    // Given in translated coordinates: on the 200 x 100 image it becomes 100,10 with width 12 and
    // height 90, cut at the lower edge.
    g.SetClip(0, 0, 12, 100);
    const Rect clip = g.mClip;
    Widget widget;
    // The 4 fills x 0 to 6. The 2 starts at 8, after one pixel of spacing, and has 4 pixels left
    // before the clip ends at 12.
    widget.DrawNumberFromStrip(&g, 42, 0, 0, strip.get(), 1);
    EXPECT_EQ(dest.mCalls, (Calls{"Blit 100,10 (28,0,7,9)", "Blit 108,10 (14,0,4,9)"}))
        << "the second digit is cut by the caller's clip";
    EXPECT_EQ(g.mClip, clip);
    // Filling far beyond the clip shows both parts of the context at once: the corner gives the
    // offset, the size gives the clip.
    g.FillRect(0, 0, 200, 100);
    EXPECT_EQ(dest.mCalls.back(), "FillRect (100,10,12,90)");
}

} // namespace
