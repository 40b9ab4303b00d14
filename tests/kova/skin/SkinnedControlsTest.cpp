// The small skinned controls: the label, the text button with per-state
// colours and underline, the image scrollbar (including a page that covers
// the whole range), the overlay child and the help dialog.

#include "KovaAppFramework/graphics/Graphics.h"
#include "KovaAppFramework/widgets/controls/SimpleLabel.h"
#include "KovaAppFramework/widgets/controls/SimpleLabelButton.h"
#include "KovaAppFramework/widgets/controls/SimpleOverlayDraw.h"
#include "KovaAppFramework/widgets/controls/SimpleScrollbar.h"
#include "KovaAppFramework/widgets/dialogs/SimpleHelpDialog.h"
#include "tests/kova/skin/SkinTestSupport.h"

namespace KovaTest {
namespace {

using namespace Kova;

// Builds small skinned controls straight in memory and checks their sizes, positions and drawn
// pixels against values worked out from fixed font metrics. Most cases follow one path: make a
// control, set its public state fields directly, draw it through a Graphics over a fresh
// MemoryImage, then probe single pixels with this helper. Characters of CellFont are 6 wide and
// ink a plain box, so one probe tells ink from background. The scrollbar cases mostly compare
// geometry instead, and the dialog case compares column sums. The helper indexes the pixel array
// row by row without a bounds check, so x and y must lie inside the image.
uint32_t At(MemoryImage& image, int x, int y)
{
    return image.GetBits()[y * image.GetWidth() + x];
}

TEST(SimpleLabelTest, SizesToItsTextAndDrawsOnTheAscent)
{
    CellFont font;
    SimpleLabel label(&font, "ab");
    // Two characters at 6 pixels each give 12; the height is the font's 12. SetText below must
    // measure again, which gives 4 * 6 = 24.
    EXPECT_EQ(label.mWidth, 12);
    EXPECT_EQ(label.mHeight, 12);
    EXPECT_FALSE(label.mClip);
    label.SetText("abcd");
    EXPECT_EQ(label.mWidth, 24);
    MemoryImage image;
    image.Create(30, 14);
    Graphics g(&image);
    label.Draw(&g);
    // The first character's box covers x 1 to 4 and the seven rows 2 to 8, so row 8 is its last
    // inked row and row 9, the baseline itself, stays empty.
    EXPECT_EQ(At(image, 2, 8), 0xFFFFFFFFu) << "white ink above the baseline at 9";
    EXPECT_EQ(At(image, 2, 9), 0u);
}

class LabelButtonTest : public SkinTest {
protected:
    // The button gets plain pointers to the fixture's font and log. Both are members, so they
    // outlive a button held in a local of the test body.
    std::unique_ptr<SimpleLabelButton> Make(const DualString& text, bool fitToInk = false)
    {
        return std::make_unique<SimpleLabelButton>(&mFont, text, 4, &mLog, fitToInk);
    }
    CellFont mFont;
    ButtonLog mLog;
};

TEST_F(LabelButtonTest, SizesToTheTextOrItsInk)
{
    auto button = Make("abc");
    EXPECT_EQ(button->mWidth, 18);
    EXPECT_EQ(button->mHeight, 12);
    EXPECT_TRUE(button->mHandCursor);
    EXPECT_FALSE(button->mMultiLine);
    auto inked = Make("abc", true);
    // Each character inks a 4 x 7 box from x + 1 up from the baseline.
    EXPECT_EQ(inked->mWidth, 16);
    // For "abc" the ink runs from x = 1 to the end of the third box at 2 * 6 + 4 = 16, so 16
    // columns. The box starts one column in and, with the ascent at 9, two rows down (9 - 7 = 2).
    // The text offsets of -1 and -2 cancel that margin, so the ink starts at the button's corner.
    EXPECT_EQ(inked->mHeight, 7);
    EXPECT_EQ(inked->mTextX, -1);
    EXPECT_EQ(inked->mTextY, -2);
    EXPECT_EQ(inked->mTopAligned, -1);
    auto wrapped = Make("ab\nabcd");
    EXPECT_TRUE(wrapped->mMultiLine);
    // The widest line decides the width, 4 * 6 = 24, and two lines of 12 give the height.
    EXPECT_EQ(wrapped->mTextWidth, 24);
    EXPECT_EQ(wrapped->mHeight, 24);
    wrapped->SetLabel("one line", false);
    EXPECT_TRUE(wrapped->mMultiLine) << "never cleared";
}

// One row of the state table: the three flags written into the button, and the ARGB value expected
// inside its glyph.
struct StateCase {
    bool hovered, pressed, disabled;
    uint32_t ink;
};

// Takes Make, the font and the log from LabelButtonTest and adds the table row as the test
// parameter.
class LabelButtonStateTest : public LabelButtonTest, public ::testing::WithParamInterface<StateCase> {};

// Normal red, hovered green, pressed blue; the disabled colour is unset (alpha 0) and falls back to normal.
TEST_P(LabelButtonStateTest, DrawsTheStateColour)
{
    const StateCase& c = GetParam();
    auto button = Make("a");
    button->mTextColors[0] = Color(255, 0, 0);
    button->mTextColors[1] = Color(0, 255, 0);
    button->mTextColors[2] = Color(0, 0, 255);
    button->mHovered = c.hovered;
    button->mPressed = c.pressed;
    button->mDisabled = c.disabled;
    MemoryImage image;
    image.Create(6, 12);
    Graphics g(&image);
    button->Draw(&g);
    // The label "a" inks x 1 to 4 and rows 2 to 8, so (2, 5) is well inside the glyph.
    EXPECT_EQ(At(image, 2, 5), c.ink);
}

// The rows fix the precedence. Pressed without hovered shows the hovered green, not the pressed
// blue, which needs both flags. Disabled wins over the other two and gives red through the
// fallback.
INSTANTIATE_TEST_SUITE_P(States, LabelButtonStateTest,
                         ::testing::Values(StateCase{false, false, false, 0xFFFF0000u},
                                           StateCase{true, false, false, 0xFF00FF00u},
                                           StateCase{true, true, false, 0xFF0000FFu},
                                           StateCase{false, true, false, 0xFF00FF00u},
                                           StateCase{true, true, true, 0xFFFF0000u}));

TEST_F(LabelButtonTest, HoverFadeBlendsTowardTheHoveredColour)
{
    auto button = Make("a");
    button->mTextColors[0] = Color(200, 0, 0);
    button->mTextColors[1] = Color(0, 100, 0);
    // mHovered stays false, so the fade value alone drives the blend. Halfway between the colours,
    // red 200 becomes 100 (0x64) and green 100 becomes 50 (0x32).
    button->mOverAlpha = 0.5;
    MemoryImage image;
    image.Create(6, 12);
    Graphics g(&image);
    button->Draw(&g);
    EXPECT_EQ(At(image, 2, 5), 0xFF643200u);
}

TEST_F(LabelButtonTest, UnderlineIsAsWideAsTheText)
{
    auto button = Make("ab");
    // The button is made 4 rows taller than the text so that centring moves the baseline by 2, and
    // the two underline rows end exactly on the last image row.
    button->Resize(0, 0, 12, 16);
    button->mUnderlineHeight = 2;
    button->mTopAligned = 0; // centred vertically
    button->mTextColors[0] = Color::White;
    MemoryImage image;
    image.Create(12, 16);
    Graphics g(&image);
    button->Draw(&g);
    // Baseline (16 - 12) / 2 + 9 = 11; the bar runs from 11 + 3 for 2 rows.
    for (int x = 0; x < 12; ++x) {
        EXPECT_EQ(At(image, x, 14), 0xFFFFFFFFu) << x;
        EXPECT_EQ(At(image, x, 15), 0xFFFFFFFFu) << x;
        EXPECT_EQ(At(image, x, 13), 0u) << x;
    }
}

// The fixture is also the scrollbar's listener, so the bar can be built with this and no separate
// listener object.
class ImageScrollbarTest : public ::testing::Test, public ScrollListener {
protected:
    void ScrollValueChanged(int /*id*/, double value) override { mLast = value; }
    void SetUp() override
    {
        // The margins take 10 pixels from each end of the 120 pixel bar. They are set before
        // ResizeScrollbar, as in the other cases that change the geometry.
        mBar.mTrackMargins = Rect(0, 10, 0, 10);
        mBar.ResizeScrollbar(0, 0, 16, 120); // track 100 long
    }
    SimpleScrollbar mBar{1, this};
    double mLast = -1.0;
};

TEST_F(ImageScrollbarTest, ThumbTravelsBetweenTheMargins)
{
    mBar.SetMaxValue(100);
    mBar.SetPageSize(20); // thumb 20 of 100
    EXPECT_EQ(mBar.GetTrackSize(), 100);
    // Thumb positions include the leading margin, so value 0 sits at 10. The thumb of 20 leaves 80
    // pixels of travel for the 100 - 20 = 80 units of value; value 80 therefore lands at 10 + 80 =
    // 90, and position 50 maps back to 50 - 10 = 40.
    EXPECT_EQ(mBar.GetThumbPosition(), 10);
    mBar.SetValueNoSmooth(80);
    EXPECT_EQ(mBar.GetThumbPosition(), 90);
    mBar.SetThumbPosition(50); // 40 of 80 pixels of travel
    EXPECT_DOUBLE_EQ(mBar.mValue, 40.0);
}

// A page exactly as large as the range left no travel to divide by.
TEST_F(ImageScrollbarTest, PageCoveringTheRangeKeepsTheThumbAtTheStart)
{
    mBar.SetMaxValue(50);
    mBar.SetPageSize(50);
    EXPECT_EQ(mBar.GetThumbPosition(), 10);
    mBar.SetThumbPosition(40);
    EXPECT_DOUBLE_EQ(mBar.mValue, 0.0);
    // A page larger than the range makes the difference negative, 50 - 80 = -30, and the thumb
    // must still rest at the leading margin.
    mBar.SetPageSize(80);
    EXPECT_EQ(mBar.GetThumbPosition(), 10);
    MemoryImage image;
    image.Create(16, 120);
    Graphics g(&image);
    mBar.Draw(&g); // no thumb to draw, nothing to divide
}

TEST_F(ImageScrollbarTest, ShortBarKeepsATrackOfTen)
{
    mBar.mTrackMargins = Rect(0, 30, 0, 30);
    mBar.ResizeScrollbar(0, 0, 16, 40);
    // The margins ask for 60 of only 40 pixels, which would leave -20; the track length is held at
    // a minimum of 10.
    EXPECT_EQ(mBar.GetTrackSize(), 10);
}

TEST_F(ImageScrollbarTest, ArrowButtonsSitAtTheirRectangles)
{
    mBar.mUpButtonRect = Rect(1, 2, 14, 9);
    // A negative top counts from the far end of the bar: 120 - 11 = 109. Both rectangles are
    // relative to the bar, so placing it at (5, 6) does not move them.
    mBar.mDownButtonRect = Rect(1, -11, 14, 9);
    mBar.ResizeScrollbar(5, 6, 16, 120);
    EXPECT_EQ(mBar.mUpButton->GetRect(), Rect(1, 2, 14, 9));
    EXPECT_EQ(mBar.mDownButton->GetRect(), Rect(1, 109, 14, 9));
}

TEST_F(ImageScrollbarTest, ThumbImagesFollowHoverAndDrag)
{
    MemoryImage normal, hover, pressed;
    for (auto [image, colour] : {std::pair{&normal, 0xFF0000FFu}, {&hover, 0xFF00FF00u}, {&pressed, 0xFFFF0000u}}) {
        image->Create(16, 9);
        std::fill_n(image->GetBits(), 16 * 9, colour);
    }
    mBar.mThumbImage = &normal;
    mBar.mThumbHoverImage = &hover;
    mBar.mThumbPressedImage = &pressed;
    mBar.SetMaxValue(100);
    mBar.SetPageSize(20);
    // Each call draws into a new image, so no pixel of an earlier state can remain. The thumb
    // covers rows 10 to 29, which puts the probe at (8, 20) inside it; the mask keeps the top bit
    // of each channel.
    auto thumbColour = [&] {
        MemoryImage image;
        image.Create(16, 120);
        Graphics g(&image);
        mBar.Draw(&g);
        return At(image, 8, 20) & 0x808080u; // the tiled box may round a channel down by one
    };
    EXPECT_EQ(thumbColour(), 0x80u);
    mBar.MouseMove(8, 15);
    EXPECT_TRUE(mBar.mThumbHovered);
    EXPECT_EQ(thumbColour(), 0x8000u);
    mBar.MouseDown(8, 15, 0, 1);
    EXPECT_TRUE(mBar.mDragging);
    EXPECT_EQ(thumbColour(), 0x800000u);
    mBar.MouseUp(8, 15, 0, 1);
    // Releasing ends the drag with the pointer still over the thumb, so MouseLeave is needed
    // before the normal image is expected again.
    mBar.MouseLeave();
    EXPECT_FALSE(mBar.mThumbHovered);
    EXPECT_EQ(thumbColour(), 0x80u);
}

TEST(SimpleOverlayDrawTest, DrawsTheOwnersOverlayInTheOwnersCoordinates)
{
    struct Owner : Widget {
        void DrawDeferred(Graphics* g) override
        {
            g->SetColor(Color::White);
            g->FillRect(0, 0, 1, 1);
        }
    } owner;
    SimpleOverlayDraw overlay(&owner);
    overlay.Resize(3, 4, 5, 5);
    MemoryImage image;
    image.Create(10, 10);
    Graphics g(&image);
    // The translation equals the overlay's position, and the overlay has to undo it before calling
    // the owner. Otherwise the pixel would land at (3, 4). The target (0, 0) lies outside the
    // overlay's own rectangle, which is why it must not clip.
    g.Translate(3, 4); // where the overlay child is drawn
    overlay.Draw(&g);
    EXPECT_EQ(At(image, 0, 0), 0xFFFFFFFFu);
    EXPECT_FALSE(overlay.mClip);
}

TEST_F(SkinTest, HelpDialogHasColumnsAndALiteralOk)
{
    Dialog::DialogOkLabel = "Fine";
    SimpleHelpDialog dialog(3, "Help");
    // The label is static and shared by dialogs, so it is put back as soon as the constructor has
    // run.
    Dialog::DialogOkLabel = "Ok";
    EXPECT_EQ(dialog.mYesButton->mLabel, DualString("Ok")) << "not the translatable label";
    EXPECT_TRUE(dialog.IsModal());
    // Column numbers are clamped to 0 to 2 for three columns, and the clamped column receives the
    // lines added next.
    dialog.SetColumn(5);
    EXPECT_EQ(dialog.mCurColumn, 2);
    dialog.SetColumn(-1);
    EXPECT_EQ(dialog.mCurColumn, 0);
    dialog.AddLine("abc");
    dialog.AddLine("a");
    dialog.SetColumn(2);
    dialog.AddLine("abcdef");
    dialog.Layout(true);
    // A column is as wide as its longest line plus 10: "abc" gives 18 + 10 and "abcdef" gives 36 +
    // 10. An empty column gets neither text width nor padding.
    EXPECT_EQ(dialog.mColumnWidths[0], 18 + 10);
    EXPECT_EQ(dialog.mColumnWidths[1], 0);
    EXPECT_EQ(dialog.mColumnWidths[2], 36 + 10);
    EXPECT_EQ(dialog.mWidth, 48 + 28 + 46);
    // The qualified call measures with the base class alone; the help text adds two rows of 12,
    // from the longest column, and 10 more.
    const int height = dialog.Dialog::MeasureHeight(dialog.mWidth) + 2 * 12 + 10;
    EXPECT_EQ(dialog.mHeight, height);
    EXPECT_EQ(dialog.mX, (800 - dialog.mWidth) / 2);
    EXPECT_EQ(dialog.mY, (600 - height) / 2);
}

} // namespace
} // namespace KovaTest
