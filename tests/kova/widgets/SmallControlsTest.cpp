// Checkbox, slider and hyperlink driven through the manager.

#include <cstdlib>

#include <gtest/gtest.h>

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/widgets/controls/Checkbox.h"
#include "KovaAppFramework/widgets/controls/HyperlinkWidget.h"
#include "KovaAppFramework/widgets/controls/Slider.h"
#include "tests/kova/graphics/GraphicsTestUtil.h"
#include "tests/kova/widgets/ControlTestSupport.h"

namespace {

using namespace Kova;

/// Logs checkbox toggles and slider values.
class ControlLog : public CheckboxListener, public SliderListener {
public:
    // Entries are joined into one string, each followed by a space, so a single comparison checks
    // the number, order and content of the reports.
    void CheckboxToggled(int id, bool checked) override
    {
        mLog += "box(" + std::to_string(id) + "," + (checked ? "1" : "0") + ") ";
    }
    void SliderMoved(int id, double value) override
    {
        mIds.push_back(id);
        mValues.push_back(value);
    }
    std::string mLog;
    std::vector<int> mIds;
    std::vector<double> mValues;
};

class SmallControlsTest : public KovaTest::ControlTest {
protected:
    ControlLog mLog;
};

TEST_F(SmallControlsTest, CheckboxTogglesOnEveryClickWithItsSound)
{
    Checkbox box(nullptr, nullptr, 8, &mLog);
    box.Resize(10, 10, 20, 20);
    box.mClickSoundId = 4;
    M().AddChild(&box);
    Run("m 15 15;d 15 15 1;u 15 15 1;d 15 15 -1;u 15 15 -1");
    EXPECT_EQ(mLog.mLog, "box(8,1) box(8,0) ") << "any button toggles";
    EXPECT_EQ(mApp.mSamples, (std::vector<int>{4, 4}));
    box.SetChecked(true, false);
    EXPECT_EQ(mLog.mLog, "box(8,1) box(8,0) ") << "not told when not asked";
    EXPECT_TRUE(box.IsChecked());
    box.SetChecked(false);
    EXPECT_EQ(mLog.mLog, "box(8,1) box(8,0) box(8,0) ");
    // The box is a local object and the manager belongs to the fixture, so the box must leave the
    // tree before it is destroyed.
    M().RemoveChild(&box);
}

TEST_F(SmallControlsTest, RadioSelectionSetsExactlyOneInTheRange)
{
    Checkbox a(nullptr, nullptr, 1, &mLog), b(nullptr, nullptr, 2, &mLog), c(nullptr, nullptr, 3, &mLog),
        d(nullptr, nullptr, 4, &mLog);
    for (Checkbox* box : {&a, &b, &c, &d})
        M().AddChild(box);
    // Set through the field because SetChecked would by default report to the log, which has to be
    // empty at the end.
    d.mChecked = true;
    a.mChecked = true;
    // Ids 2 to 3 form the range and the last argument is the id to select, so a and d keep the
    // state they were given above.
    M().SelectRadioCheckbox(2, 3, 3);
    EXPECT_TRUE(a.mChecked) << "before the range";
    EXPECT_FALSE(b.mChecked);
    EXPECT_TRUE(c.mChecked);
    EXPECT_TRUE(d.mChecked) << "after the range";
    EXPECT_EQ(mLog.mLog, "") << "listeners are not told";
    for (Checkbox* box : {&a, &b, &c, &d})
        M().RemoveChild(box);
}

TEST(CheckboxDrawTest, ImagesCellsAndPlainBox)
{
    auto on = KovaTest::MakeImage(4, 4, 0xFF00FF00u);
    auto off = KovaTest::MakeImage(4, 4, 0xFFFF0000u);
    auto strip = KovaTest::MakeImage(8, 4, 0xFF0000FFu);
    const struct {
        Image* unchecked;
        Image* checked;
        bool cells;
        bool state;
        uint32_t corner; // pixel (0, 0), alpha masked off
        uint32_t centre; // pixel (2, 2)
    } cases[] = {
        {off.get(), on.get(), false, true, 0x00FF00u, 0x00FF00u},
        {off.get(), on.get(), false, false, 0xFF0000u, 0xFF0000u},
        {off.get(), nullptr, false, true, 0x123456u, 0x123456u}, // one image alone: nothing drawn
        {strip.get(), nullptr, true, true, 0x0000FFu, 0x0000FFu},
        {nullptr, nullptr, false, false, 0xFFFFFFu, 0x505050u},
        {nullptr, nullptr, false, true, 0xFFFFFFu, 0xFFFF00u}, // the cross passes the centre
    };
    for (const auto& c : cases) {
        Checkbox box(c.unchecked, c.checked, 1, nullptr);
        box.Resize(0, 0, 5, 5);
        // The two cells are the left and right halves of the 8 x 4 strip, which lets one image
        // serve both states.
        if (c.cells) {
            box.mUncheckedRect = Rect(0, 0, 4, 4);
            box.mCheckedRect = Rect(4, 0, 4, 4);
        }
        box.mChecked = c.state;
        // Each case starts from a fresh background in a colour that none of them draws, so
        // 0x123456 in the result means that nothing was drawn.
        auto image = KovaTest::MakeImage(5, 5, 0xFF123456u);
        Graphics g(image.get());
        box.Draw(&g);
        // Channels within 1: the software line blends an opaque colour to 254.
        auto near = [](uint32_t a, uint32_t b) {
            // Compares the three colour bytes one at a time; the loop ends before bit 24, which
            // leaves alpha out.
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1)
                    return false;
            return true;
        };
        EXPECT_TRUE(near(KovaTest::PixelAt(*image, 0, 0), c.corner));
        EXPECT_TRUE(near(KovaTest::PixelAt(*image, 2, 2), c.centre));
    }
}

class SliderTest : public SmallControlsTest {
protected:
    void SetUp() override
    {
        mSlider.Resize(100, 100, 200, 20);
        M().AddChild(&mSlider);
    }
    // Must stay above the slider: members are initialised in order of declaration, and the
    // slider's initialiser calls mThumb.get().
    std::unique_ptr<MemoryImage> mThumb = KovaTest::MakeImage(20, 10, 0xFF808080u);
    Slider mSlider{nullptr, mThumb.get(), 5, &mLog};
};

TEST_F(SliderTest, ClickOnTheTrackJumpsAndReportsAtRelease)
{
    Run("m 250 110;d 250 110 1");
    // The click is 150 along the 200-pixel slider. It is divided by the whole width, not by the
    // 180 pixels the thumb can travel, which would give a different value.
    EXPECT_DOUBLE_EQ(mSlider.mVal, 0.75);
    EXPECT_TRUE(mLog.mValues.empty()) << "not while pressed";
    Run("u 250 110 1");
    EXPECT_EQ(mLog.mValues, std::vector<double>{0.75});
    EXPECT_EQ(mLog.mIds, std::vector<int>{5});
}

TEST_F(SliderTest, DraggingTheThumbReportsEachNewValue)
{
    mSlider.SetValue(0.25); // thumb at (int)(180 * 0.25) = 45
    Run("m 150 110;d 150 110 1");
    EXPECT_TRUE(mSlider.mDragging);
    // The pointer is 50 along the slider and the thumb starts at 45, so the drag keeps a grab
    // offset of 5.
    EXPECT_EQ(mSlider.mRelX, 5);
    EXPECT_EQ(mApp.GetCursor(), CURSOR_DRAGGING);
    // 95 - 5 = 90 of 180 pixels gives 0.5. The move to 112 changes just the height and reports
    // nothing. The positions 500 and 0 are cut to 1 and 0, and the release reports the last value
    // once more, which makes four entries.
    Run("m 195 110;m 195 112;m 500 110;m 0 110;u 0 110 1");
    EXPECT_EQ(mLog.mValues, (std::vector<double>{0.5, 1.0, 0.0, 0.0})) << "90 / 180, clamped, then the release";
    EXPECT_FALSE(mSlider.mDragging);
    EXPECT_EQ(mApp.GetCursor(), CURSOR_POINTER);
}

TEST_F(SliderTest, SlopWidensTheGrabAndHoverShowsTheDragCursor)
{
    mSlider.mKnobSlop = 4;
    // At value 0 the thumb covers 100 to 119, so the next move is to its last pixel and the press
    // at 123 is 4 pixels beyond it.
    Run("m 124 110");
    EXPECT_EQ(mApp.GetCursor(), CURSOR_POINTER) << "the hover cursor ignores the slop";
    Run("m 119 110");
    EXPECT_EQ(mApp.GetCursor(), CURSOR_DRAGGING);
    Run("d 123 110 1");
    EXPECT_TRUE(mSlider.mDragging) << "within the slop";
    Run("u 123 110 1");
}

TEST_F(SliderTest, ValueIsClampedWithoutTellingAndShownRoundedUp)
{
    const double cases[][2] = {{1.5, 1}, {-2, 0}, {0.3, 0.3}};
    for (const auto& c : cases) {
        mSlider.SetValue(c[0]);
        EXPECT_DOUBLE_EQ(mSlider.mVal, c[1]);
    }
    EXPECT_TRUE(mLog.mValues.empty());
    KovaTest::CellFont font;
    mSlider.SetFont(&font, 2);
    // Three 6-pixel cells plus the gap of 2 passed to SetFont. The track gives up this width: 200
    // - 20 = 180.
    EXPECT_EQ(mSlider.mValueTextWidth, 20);
    EXPECT_EQ(mSlider.GetTrackWidth(), 180);
    // The counts fit a value shown in hundredths: 0.004 is 0.4 and rounds up to 1, 0.5 gives 50
    // and 1.0 gives 100. Zero still takes one digit.
    const struct {
        double value;
        int digits;
    } shown[] = {{0.004, 1}, {0.07, 1}, {0.5, 2}, {1.0, 3}, {0.0, 1}};
    for (const auto& s : shown) {
        mSlider.SetValue(s.value);
        // A new image for each value keeps the digits of a longer number from being counted again.
        MemoryImage image;
        image.Create(200, 20);
        Graphics g(&image);
        mSlider.Draw(&g);
        // The text is right-aligned: count the 6-pixel cells with ink on the text's row.
        int digits = 0;
        // The cells start at 182, 188 and 194, and each comparison adds 1 or 0 to the count.
        for (int x = 200 - 3 * 6; x < 200; x += 6)
            digits += (KovaTest::PixelAt(image, x + 2, 10) & 0xFFFFFFu) == 0xFFFFFFu;
        EXPECT_EQ(digits, s.digits) << s.value;
    }
}

TEST_F(SliderTest, ThumbAsLongAsTheTrackCannotBeDragged)
{
    // The thumb is 20 wide as well, so it has no travel to divide by. The press lands on it, the
    // move reports nothing, and the single entry comes from the release.
    mSlider.Resize(100, 100, 20, 20);
    Run("m 105 110;d 105 110 1;m 150 110;u 150 110 1");
    EXPECT_DOUBLE_EQ(mSlider.mVal, 0);
    EXPECT_EQ(mLog.mValues, std::vector<double>{0.0});
}

TEST_F(SmallControlsTest, HyperlinkChangesColourUnderTheMouseAndClicks)
{
    // Declared before the link that is given its address, so the log is destroyed after the link.
    KovaTest::ButtonLog log;
    HyperlinkWidget link(12, &log);
    KovaTest::CellFont font;
    link.SetFont(&font);
    link.mLabel = "go";
    link.mOverColor = Color(255, 0, 0);
    link.Resize(10, 10, 40, 20);
    M().AddChild(&link);
    // Draws into an image of the link's own size, so the pixel positions below are relative to the
    // link and not to its place at (10, 10). On the black background 0 means an untouched pixel.
    auto draw = [&](int underlines) {
        link.mUnderlineSize = underlines;
        auto image = KovaTest::MakeImage(40, 20, 0xFF000000u);
        Graphics g(image.get());
        link.Draw(&g);
        return image;
    };
    // Text 12 wide at x = 14, baseline (20 + 9) / 2 - 1 = 13, underline at 16.
    auto plain = draw(1);
    EXPECT_EQ(KovaTest::PixelAt(*plain, 15, 10) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(KovaTest::PixelAt(*plain, 14, 16) & 0xFFFFFFu, 0xFFFFFFu) << "underline";
    EXPECT_EQ(KovaTest::PixelAt(*plain, 14, 17) & 0xFFFFFFu, 0u);
    // The temporary image returned by draw lives until the end of the full expression, long enough
    // for its pixel to be read.
    EXPECT_EQ(KovaTest::PixelAt(*draw(0), 14, 16) & 0xFFFFFFu, 0u) << "no underline";
    Run("m 30 20");
    EXPECT_TRUE(link.mHovered);
    // Row 17 was black with a single underline, so red here shows both the second row and the
    // change of colour.
    EXPECT_EQ(KovaTest::PixelAt(*draw(2), 14, 17) & 0xFFFFFFu, 0xFF0000u) << "second underline in the hover colour";
    EXPECT_EQ(mApp.GetCursor(), CURSOR_HAND);
    // The enter entry stems from the earlier move to (30, 20), so the log covers the whole visit
    // up to the move away.
    Run("d 30 20 1;u 30 20 1;m 300 300");
    EXPECT_EQ(log.mLog, "enter(12) down(12,1) act(12) leave(12) ");
    M().RemoveChild(&link);
}

} // namespace
