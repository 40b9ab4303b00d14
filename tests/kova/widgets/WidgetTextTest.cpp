// The text helpers of a widget: a centred line over its shadow, and a
// justified run with the widgets' colour-code switch.

#include <gtest/gtest.h>

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/widgets/Widget.h"
#include "tests/kova/widgets/ControlTestSupport.h"

namespace {

using namespace Kova;

// The cell font draws each character as a 4 x 7 box from (x + 1, y - 7):
// "ab" is 12 px wide, 12 high with ascent 9, centred at x 44 in 100 px.
TEST(WidgetTextTest, CenteredLineOverItsShadow)
{
    struct Case {
        const char* name;
        Point offset;
        Rect box;
    };
    const Case cases[] = {
        {"shadow below right", Point(2, 3), Rect(44, 11, 14, 15)},
        {"shadow above left", Point(-2, -1), Rect(42, 10, 14, 13)},
    };
    KovaTest::CellFont font;
    Widget widget;
    widget.Resize(0, 0, 100, 40);
    const Color red(255, 0, 0), blue(0, 0, 255);
    for (const Case& c : cases) {
        MemoryImage image;
        image.Create(100, 40);
        Graphics g(&image);
        g.SetFont(&font);
        const Rect box = widget.DrawCenteredLine(&g, 20, DualString("ab"), red, blue, c.offset);
        EXPECT_EQ(box, c.box) << c.name;
        EXPECT_EQ(g.GetColor(), red) << c.name << ": the text colour is left set";
        const uint32_t* bits = image.GetBits();
        EXPECT_EQ(bits[13 * 100 + 45] & 0xFFFFFF, 0xFF0000u) << c.name << ": the text over its shadow";
        // The shadow's corner away from the text: its first box spans 4 x 7 from (45, 13) moved.
        const int sx = 45 + c.offset.mX + (c.offset.mX > 0 ? 3 : 0);
        const int sy = 13 + c.offset.mY + (c.offset.mY > 0 ? 6 : 0);
        EXPECT_EQ(bits[sy * 100 + sx] & 0xFFFFFF, 0x0000FFu) << c.name << ": the shadow where the text is not";
    }
}

TEST(WidgetTextTest, JustifiedRunReadsColourCodesPerTheWidgetsSwitch)
{
    KovaTest::CellFont font;
    Widget widget;
    MemoryImage image;
    image.Create(100, 40);
    Graphics g(&image);
    g.SetFont(&font);
    g.SetColorizeCodes(false);
    const DualString text("ab^FF0000^cd");
    EXPECT_EQ(widget.DrawStringJustified(&g, text, 0, 20, 100, -1, false, 0, -1), 24) << "the code takes no room";
    EXPECT_FALSE(g.mColorCodes) << "the caller's switch is given back";
    EXPECT_EQ(widget.DrawStringJustified(&g, text, 0, 20, 100, -1, false, 2, -1), 12) << "from the third character";
    Widget::WidgetColorCodesDefault = false;
    EXPECT_EQ(widget.DrawStringJustified(&g, text, 0, 20, 100, -1, false, 0, -1), 72);
    Widget::WidgetColorCodesDefault = true;
}

} // namespace
