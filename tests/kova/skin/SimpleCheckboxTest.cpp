// The skinned checkbox: box drawn in code or cut from a two-state strip, the
// label beside it, the radio form, and the skin's factories.

#include "KovaAppFramework/widgets/controls/SimpleCheckbox.h"
#include "KovaAppFramework/graphics/Graphics.h"
#include "tests/kova/skin/SkinTestSupport.h"

namespace KovaTest {
namespace {

using namespace Kova;

/// The test font, 20 pixels high.
class TallFont : public CellFont {
public:
    TallFont() { mHeight = 20; }
    // Copies as a TallFont, so a duplicate made through the base class keeps the height of 20.
    std::unique_ptr<Font> Duplicate() const override { return std::make_unique<TallFont>(*this); }
};

class SimpleCheckboxTest : public SkinTest {
protected:
    static uint32_t At(MemoryImage& image, int x, int y) { return image.GetBits()[y * image.GetWidth() + x]; }
    /// The top bit of each channel: lines and blits may round a channel down by one.
    static uint32_t Hue(MemoryImage& image, int x, int y) { return At(image, x, y) & 0x80808080u; }
    // The image is made exactly as large as the widget and Draw is called without a manager, so
    // pixel (0, 0) is the widget's own corner. Create runs on each call, so an earlier drawing
    // does not show through.
    static void DrawInto(Widget& w, MemoryImage& image)
    {
        image.Create(w.mWidth, w.mHeight);
        Graphics g(&image);
        w.Draw(&g);
    }
};

TEST_F(SimpleCheckboxTest, PlainBoxIsSeventeenSquareWithTheLabelBeside)
{
    SimpleCheckbox box("abc", 1, nullptr, nullptr);
    EXPECT_EQ(box.mBoxWidth, 17);
    EXPECT_EQ(box.mBoxHeight, 17);
    // The box, a gap of 5 and three characters of 6 pixels make 40.
    EXPECT_EQ(box.mWidth, 17 + 5 + 18);
    EXPECT_EQ(box.mHeight, 17);
    // The font is replaced before the second checkbox is made, since a checkbox takes its font
    // from the skin when constructed.
    mSkin->mControlFont.Set(new TallFont(), true);
    SimpleCheckbox tall("abc", 1, nullptr, nullptr);
    EXPECT_EQ(tall.mHeight, 20) << "raised to the font's height";
    MemoryImage image;
    DrawInto(tall, image);
    // Box centred: (20 - 17) / 2 = 1 down; outline white, inside grey.
    EXPECT_EQ(At(image, 0, 1), 0xFFFFFFFFu);
    EXPECT_EQ(At(image, 8, 9), 0xFF505050u);
    // The row above the centred box stays untouched, which a box drawn at the top would not leave.
    EXPECT_EQ(At(image, 0, 0), 0u);
    // Label from x = 22, baseline (20 - 20) / 2 + 9.
    EXPECT_EQ(At(image, 23, 8), 0xFFFFFFFFu);
    EXPECT_EQ(At(image, 22, 8), 0u);
}

TEST_F(SimpleCheckboxTest, RadioShowsAFilledSquare)
{
    std::unique_ptr<SimpleCheckbox> radio(mSkin->MakeRadioButton("", 2, nullptr));
    EXPECT_TRUE(radio->mRadio);
    radio->SetChecked(true, false);
    MemoryImage image;
    DrawInto(*radio, image);
    // For the 17-pixel box the square is 9 x 9 and covers 4 to 12 both ways; the pixels at 13 and
    // 3 below lie just outside it.
    EXPECT_EQ(At(image, 4, 4), 0xFFFFFF00u);
    EXPECT_EQ(At(image, 12, 12), 0xFFFFFF00u) << "(w - 8) x (h - 8) from (4, 4)";
    EXPECT_EQ(At(image, 13, 13), 0xFF505050u);
    EXPECT_EQ(At(image, 3, 8), 0xFF505050u);
}

TEST_F(SimpleCheckboxTest, CheckedPlainBoxShowsACross)
{
    SimpleCheckbox box("", 1, nullptr, nullptr);
    box.SetChecked(true, false);
    MemoryImage image;
    DrawInto(box, image);
    // The lines are compared by hue because they may be rounded: red and green set and blue clear
    // is yellow. The last pixel lies off both diagonals and must keep the exact grey.
    EXPECT_EQ(Hue(image, 1, 1), 0x80808000u);
    EXPECT_EQ(Hue(image, 15, 15), 0x80808000u);
    EXPECT_EQ(Hue(image, 8, 8), 0x80808000u);
    EXPECT_EQ(At(image, 8, 3), 0xFF505050u);
}

TEST_F(SimpleCheckboxTest, StripGivesTheTwoCells)
{
    MemoryImage strip;
    strip.Create(10, 24);
    std::fill_n(strip.GetBits(), 10 * 12, 0xFF00FF00u);           // checked: top half
    std::fill_n(strip.GetBits() + 10 * 12, 10 * 12, 0xFFFF0000u); // unchecked: bottom half
    // The skin only borrows the local strip. It outlives this test body, so the pointer is taken
    // back on the last line.
    mSkin->mCheckboxImage.Set(&strip, false);
    mSkin->mClickSoundId = 4;
    std::unique_ptr<SimpleCheckbox> box(mSkin->MakeCheckbox("ab", 3, nullptr));
    EXPECT_EQ(box->mClickSoundId, 4);
    EXPECT_EQ(box->mBoxWidth, 10);
    EXPECT_EQ(box->mBoxHeight, 12);
    EXPECT_EQ(box->mCheckedRect, Rect(0, 0, 10, 12));
    EXPECT_EQ(box->mUncheckedRect, Rect(0, 12, 10, 12));
    EXPECT_EQ(box->mWidth, 10 + 5 + 12);
    MemoryImage image;
    DrawInto(*box, image);
    // A new checkbox is unchecked and shows the red bottom half; once checked it shows the green
    // top half.
    EXPECT_EQ(Hue(image, 5, 5), 0x80800000u);
    box->SetChecked(true, false);
    DrawInto(*box, image);
    EXPECT_EQ(Hue(image, 5, 5), 0x80008000u);
    mSkin->mCheckboxImage.Set(nullptr, false);
}

TEST_F(SimpleCheckboxTest, UncheckedLabelColourIsUsedOnlyWhenSet)
{
    SimpleCheckbox box("a", 1, nullptr, nullptr);
    box.mLabelColor = Color(0, 0, 255);
    MemoryImage image;
    DrawInto(box, image);
    // The label starts at 17 + 5 = 22, and its first drawn column is one further right.
    EXPECT_EQ(At(image, 23, 8), 0xFF0000FFu);
    box.mUncheckedLabelColor = Color(255, 0, 0);
    DrawInto(box, image);
    EXPECT_EQ(At(image, 23, 8), 0xFFFF0000u);
    box.SetChecked(true, false);
    DrawInto(box, image);
    EXPECT_EQ(At(image, 23, 8), 0xFF0000FFu);
}

TEST_F(SimpleCheckboxTest, FontAndWidthCanBeChanged)
{
    SimpleCheckbox box("abc", 1, nullptr, nullptr);
    box.mLabel = "abcdef";
    // Assigning mLabel does not resize the widget; this call measures again, six characters of 6
    // pixels giving 58 in all.
    box.UpdateWidth();
    EXPECT_EQ(box.mWidth, 17 + 5 + 36);
    box.SetFont(nullptr);
    box.UpdateWidth();
    // Without a font the label has no width, which leaves the box and the gap.
    EXPECT_EQ(box.mWidth, 22);
}

} // namespace
} // namespace KovaTest
