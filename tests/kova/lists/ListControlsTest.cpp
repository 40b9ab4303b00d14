// List box, pop-up list and combo box: layout with and without the
// scrollbar, scrolling a line into view, pop-up placement on the screen and
// off a rectangle, the ways a pop-up closes, the combo box's open/close
// cycle, and three pictures compared with committed golden PNGs (set
// KOVA_UPDATE_GOLDEN=1 to rewrite them).

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/widgets/controls/ComboBox.h"
#include "KovaAppFramework/widgets/controls/ListWidget.h"
#include "KovaAppFramework/widgets/controls/Listbox.h"
#include "KovaAppFramework/widgets/controls/PopupList.h"
#include "KovaAppFramework/widgets/controls/ScrollbarWidget.h"
#include "tests/kova/graphics/GoldenPicture.h"
#include "tests/kova/widgets/ControlTestSupport.h"

namespace KovaTest {
namespace {

using namespace Kova;

/// Logs the list events of the controls as "click(id,line,count) closed(id) ".
class ListLog : public ListListener {
public:
    void LineClicked(int id, int line, int clickCount) override
    {
        mLog += "click(" + std::to_string(id) + "," + std::to_string(line) + "," + std::to_string(clickCount) + ") ";
    }
    void PopupClosed(int id) override { mLog += "closed(" + std::to_string(id) + ") "; }
    // Hands over the log and empties it, so the next check sees just the events that came after
    // this one.
    std::string Take()
    {
        std::string s = mLog;
        mLog.clear();
        return s;
    }
    // Tests also give this string to a LogWidget, which puts widget events and list events in one
    // sequence and lets a test check their order.
    std::string mLog;
};

class ListControlsTest : public ControlTest {
protected:
    /// A listbox without skin, in the cell font (12 pixels a line).
    std::unique_ptr<Listbox> MakeListbox(int lines)
    {
        auto box = std::make_unique<Listbox>(5, &mLog, nullptr);
        box->SetFont(&mFont);
        box->mList->mItemHeight = -1; // lines as high as the cell font
        for (int i = 0; i < lines; ++i)
            box->mList->AddLine(DualString(("Line " + std::to_string(i)).c_str()), false);
        // The lines are added first and announced once, before the box is handed to the test.
        box->mList->LinesChanged();
        return box;
    }
    /// A combo box in the manager, owned by the fixture.
    ComboBox* MakeCombo(int x, int y, int lines)
    {
        auto* combo = new ComboBox(9, &mLog, nullptr);
        // The fixture takes ownership at once. The pointer returned stays good until TearDown
        // clears mOwned.
        mOwned.emplace_back(combo);
        combo->SetFont(&mFont);
        combo->mPopup->mList->mItemHeight = -1;
        for (int i = 0; i < lines; ++i)
            combo->AddLine(DualString(("Item " + std::to_string(i)).c_str()), false);
        // The height is 12 + 4 = 16 with the cell font, so a combo at y = 100 ends at 116, where
        // its pop-up is expected to start.
        combo->Resize(x, y, 90, mFont.GetHeight() + 4);
        M().AddChild(combo);
        return combo;
    }
    /// The fixture's widgets leave the manager whole (not stripped of their children), then go.
    void TearDown() override
    {
        // A widget may have been made without being added, or may have left already, so the
        // manager is asked before each removal. The widgets are destroyed while the manager still
        // exists, which is why the base TearDown comes last.
        for (auto& widget : mOwned)
            if (M().HasChild(widget.get()))
                M().RemoveChild(widget.get());
        mOwned.clear();
        ControlTest::TearDown();
    }
    // Three records have to agree: the pop-up's own state, the manager's child list and the
    // manager's current pop-up. One that is only partly closed therefore counts as not open, and
    // the tests that expect a full close check the child list separately.
    bool IsOpen(PopupList& popup) { return popup.IsShown() && M().HasChild(&popup) && M().mPopupWidget == &popup; }

    // The font and the log come before mOwned because widgets are given pointers to both. Members
    // are destroyed in reverse order, so the widgets would go first even without TearDown.
    CellFont mFont;
    ListLog mLog;
    std::vector<std::unique_ptr<Widget>> mOwned;
};

// The box is laid out while empty, then filled, then given the same rectangle again. The scrollbar
// has to appear and the list has to give up its width although the outer size did not change.
TEST_F(ListControlsTest, ScrollbarAppearsAndNarrowsTheListInOneLayout)
{
    struct Case {
        int mLines;
        // The position part moves the near edges and the size part the far ones, so negative sizes
        // shrink the list. With a scrollbar, Rect(3, 2, -3, -2) leaves 84 - 3 - 3 = 78 by 60 - 2 -
        // 2 = 56.
        Rect mListInsets;
        bool mScrollbar;
        // Four lines fit a page of 4.3 and keep the full 100 pixels. Five do not, and the 16 pixel
        // scrollbar leaves 84.
        Rect mList;
    };
    // 100 x 60: a page of (60 - 8) / 12 = 4.3 lines.
    const Case cases[] = {
        {3, Rect(), false, Rect(0, 0, 100, 60)},
        {4, Rect(), false, Rect(0, 0, 100, 60)},
        {5, Rect(), true, Rect(0, 0, 84, 60)},
        {40, Rect(), true, Rect(0, 0, 84, 60)},
        {40, Rect(3, 2, -3, -2), true, Rect(3, 2, 78, 56)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mLines);
        auto box = MakeListbox(0);
        box->mListInsets = c.mListInsets;
        box->Resize(10, 10, 100, 60);
        for (int i = 0; i < c.mLines; ++i)
            box->mList->AddLine("x", false);
        box->mList->LinesChanged();
        box->Resize(10, 10, 100, 60);
        EXPECT_EQ(box->mScrollbar->mVisible, c.mScrollbar);
        EXPECT_EQ(box->mList->GetRect(), c.mList);
        // The scrollbar has the same place in all the cases: it is laid out even while hidden, and
        // the list insets do not move it.
        EXPECT_EQ(box->mScrollbar->GetRect(), Rect(100 - 16, 0, 16, 60));
    }
}

// A line already in view leaves the position alone, unless it is in the last row. Otherwise the
// line is brought to the middle of the page.
TEST_F(ListControlsTest, ScrollLineIntoView)
{
    auto box = MakeListbox(50);
    box->Resize(0, 0, 100, 10 * 12 + 8); // a page of exactly 10 lines
    ASSERT_DOUBLE_EQ(box->mList->mPageSize, 10.0);
    struct Case {
        double mTop;
        int mLine;
        double mTopAfter;
    };
    const Case cases[] = {
        {0, 3, 0},    // visible
        {0, 8, 0},    // visible, not in the last row
        {0, 9, 4},    // the last visible row
        {0, 40, 35},  // below
        {30, 20, 15}, // above
        {0, -1, 0},   // no line
        {0, 49, 40},  // the end limits the value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mLine);
        // All cases share one box, so the starting position is set anew each time.
        box->mScrollbar->SetValue(c.mTop);
        box->ScrollLineIntoView(c.mLine);
        EXPECT_DOUBLE_EQ(box->mScrollbar->mValue, c.mTopAfter);
        // The list has to follow the scrollbar, so both are compared with the same value.
        EXPECT_DOUBLE_EQ(box->mList->mPosition, c.mTopAfter);
    }
    box->mList->SetSelect(40);
    box->mScrollbar->SetValue(0);
    box->ScrollSelectionIntoView();
    EXPECT_DOUBLE_EQ(box->mScrollbar->mValue, 35);
}

// The pop-up keeps 4 pixels from the edges of the 800 x 600 screen. If it then overlaps the
// avoided rectangle, it moves vertically when the overlap is wider than tall and sideways when it
// is taller than wide.
TEST_F(ListControlsTest, PopupStaysOnScreenAndOffTheAvoidedRect)
{
    struct Case {
        const char* mName;
        int mX, mY, mLines, mMaxHeight;
        // When set, the address of mAvoidRect is passed to Show; otherwise Show gets null and just
        // the screen edges count.
        bool mAvoid;
        Rect mAvoidRect;
        // Five lines are 5 * 12 + 8 = 68 high. At y = 576 they are first lifted to 600 - 68 - 4 =
        // 528, which still covers the box at 560, so they end up at 560 - 68 = 492. In the tall
        // case the overlap is 10 wide and 44 high, so the pop-up goes left to 380 - 80 = 300.
        Rect mExpected;
    };
    // Height = 12 per line + 8.
    const Case cases[] = {
        {"plain", 100, 100, 3, 200, false, Rect(), Rect(100, 100, 80, 44)},
        {"capped height", 100, 100, 30, 200, false, Rect(), Rect(100, 100, 80, 200)},
        {"bottom-right corner", 790, 590, 3, 200, false, Rect(), Rect(800 - 80 - 4, 600 - 44 - 4, 80, 44)},
        {"top-left corner", -20, 0, 3, 200, false, Rect(), Rect(4, 4, 80, 44)},
        {"pushed over its box goes above it", 300, 576, 5, 200, true, Rect(300, 560, 90, 16),
         Rect(300, 560 - 68, 80, 68)},
        {"no room above goes below", 300, 20, 5, 200, true, Rect(300, 2, 90, 30), Rect(300, 32, 80, 68)},
        {"tall overlap goes left", 400, 100, 3, 200, true, Rect(380, 90, 30, 100), Rect(300, 100, 80, 44)},
        {"no room left goes right", 10, 100, 3, 200, true, Rect(2, 90, 30, 100), Rect(32, 100, 80, 44)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // A new pop-up for each case, still open when it goes out of scope. Its destruction closes
        // it, which accounts for the one closed event per case checked after the loop.
        PopupList popup(3, &mLog, nullptr);
        popup.SetFont(&mFont);
        popup.mList->mItemHeight = -1;
        for (int i = 0; i < c.mLines; ++i)
            popup.AddLine("p", false);
        popup.Show(&M(), c.mX, c.mY, 80, c.mMaxHeight, c.mAvoid ? &c.mAvoidRect : nullptr);
        EXPECT_EQ(popup.GetRect(), c.mExpected);
        // The list box is placed relative to the pop-up, so it starts at 0, 0 and fills it
        // whatever the position on the screen.
        EXPECT_EQ(popup.mListbox->GetRect(), Rect(0, 0, 80, c.mExpected.mHeight));
        EXPECT_TRUE(IsOpen(popup));
        EXPECT_EQ(M().mFocusWidget, &popup);
    }
    std::string closedEach;
    for (size_t i = 0; i < std::size(cases); ++i)
        closedEach += "closed(3) ";
    EXPECT_EQ(mLog.Take(), closedEach);
}

// Four ways to close are tried on one pop-up, which also shows that it can be opened again after
// each of them.
TEST_F(ListControlsTest, PopupClosesOnOutsideClickEscapeAndChoice)
{
    LogWidget other(&mLog.mLog, "other", 600, 10, 50, 50);
    M().AddChild(&other);
    PopupList popup(3, &mLog, nullptr);
    popup.SetFont(&mFont);
    popup.mList->mItemHeight = -1;
    popup.AddLine("a", false);
    popup.AddLine("b", false);
    // This widget is to get the focus back when the pop-up closes, hence the other:focus entry
    // before each closed event below.
    popup.mRefocusWidget = &other;

    popup.Show(&M(), 100, 100, 80, 200, nullptr);
    // Drops what opening has logged, so the next check holds the closing events alone.
    mLog.Take();
    M().MouseDown(620, 20, 1); // outside: closes and lets the press through
    EXPECT_FALSE(IsOpen(popup));
    EXPECT_FALSE(M().HasChild(&popup));
    // The pop-up has to be closed before the press arrives at the widget below. The press is
    // logged in that widget's coordinates: 620 - 600 = 20 and 20 - 10 = 10.
    EXPECT_EQ(mLog.Take(), "other:enter other:focus closed(3) other:down0x1@20,10 ");
    // Releases the button so that the next part starts with none held.
    M().MouseUp(620, 20, 1);

    popup.Show(&M(), 100, 100, 80, 200, nullptr);
    mLog.Take();
    M().KeyDown(PopupList::kEscapeKey);
    EXPECT_FALSE(IsOpen(popup));
    EXPECT_EQ(mLog.Take(), "other:focus closed(3) ");

    popup.Show(&M(), 100, 100, 80, 200, nullptr);
    mLog.Take();
    // The middle of the second line: pop-up top 100, border 4, one line of 12 and half a line of 6
    // make 122.
    const int lineB = 100 + 4 + 12 + 6;
    M().MouseMove(120, lineB);
    M().MouseDown(120, lineB, 1);
    M().MouseUp(120, lineB, 1);
    EXPECT_FALSE(IsOpen(popup));
    // The choice is reported after the pop-up has closed, so a listener that reacts to the click
    // finds the focus already returned.
    EXPECT_EQ(mLog.Take(), "other:leave other:focus closed(3) click(3,1,1) ");

    popup.Show(&M(), 100, 100, 80, 200, nullptr);
    M().SetFocus(&other); // losing the focus closes it
    EXPECT_FALSE(IsOpen(popup));
    // The widget lives on the stack of this test, so it has to leave the manager before it is
    // destroyed.
    M().RemoveChild(&other);
}

// Destroying an open pop-up must leave no pointer to it in the manager, neither as the current
// pop-up nor as a child, and the listener still hears that it closed.
TEST_F(ListControlsTest, DeletingAShownPopupClosesIt)
{
    auto popup = std::make_unique<PopupList>(3, &mLog, nullptr);
    popup->AddLine("a", false);
    popup->Show(&M(), 100, 100, 80, 200, nullptr);
    popup.reset();
    EXPECT_EQ(M().mPopupWidget, nullptr);
    EXPECT_TRUE(M().mChildren.empty());
    EXPECT_EQ(mLog.Take(), "closed(3) ");
}

// A press on the combo box while its list is open both closes the list and lands on the box. That
// same press must not open the list again; a later one, after an update, does.
TEST_F(ListControlsTest, ComboClickWhileOpenClosesWithoutReopening)
{
    ComboBox* combo = MakeCombo(200, 100, 4);
    PopupList& popup = *combo->mPopup;
    Run("m 210 105; d 210 105 1; u 210 105 1");
    ASSERT_TRUE(IsOpen(popup));
    EXPECT_EQ(popup.GetRect(), Rect(200, 116, 90, 4 * 12 + 8));
    Updates(1);
    Run("d 210 105 1; u 210 105 1");
    EXPECT_FALSE(IsOpen(popup));
    // The pop-up belongs to the combo box, so the event carries the combo's id 9.
    EXPECT_EQ(mLog.Take(), "closed(9) ");
    Updates(1);
    Run("d 210 105 1; u 210 105 1");
    EXPECT_TRUE(IsOpen(popup));
    combo->DropDown(); // the drop button's way: closes an open pop-up
    EXPECT_FALSE(IsOpen(popup));
}

TEST_F(ListControlsTest, ComboChoosesALineAndPlaysItsSound)
{
    ComboBox* combo = MakeCombo(200, 100, 4);
    combo->mClickSoundId = 7;
    Run("m 210 105; d 210 105 1; u 210 105 1");
    // Checked after the opening click and before a line is chosen, so the one sample belongs to
    // the opening.
    EXPECT_EQ(mApp.mSamples, std::vector<int>{7});
    const int line2 = 116 + 4 + 2 * 12 + 6;
    Run("m 210 " + std::to_string(line2) + "; d 210 " + std::to_string(line2) + " 1; u 210 " + std::to_string(line2) +
        " 1");
    EXPECT_FALSE(IsOpen(*combo->mPopup));
    EXPECT_EQ(mLog.Take(), "closed(9) click(9,2,1) ");
    EXPECT_EQ(combo->mSelected, 2);
    EXPECT_EQ(combo->GetSelectedText(), DualString("Item 2"));

    // There are four lines, so 9 and -1 are both out of range and the earlier selection stays.
    combo->SetSelection(9);
    combo->SetSelection(-1);
    EXPECT_EQ(combo->mSelected, 2);
    combo->SetSelection(0);
    EXPECT_EQ(combo->GetSelectedText(), DualString("Item 0"));
    // Finding a text moves the highlight in the pop-up's list but leaves mSelected as it was. A
    // text that matches no line leaves the highlight alone too.
    combo->SelectByText("Item 3");
    EXPECT_EQ(combo->mPopup->mList->mSelectIdx, 3);
    EXPECT_EQ(combo->mSelected, 0);
    combo->SelectByText("nothing");
    EXPECT_EQ(combo->mPopup->mList->mSelectIdx, 3);
    EXPECT_EQ(combo->GetEditText(), DualString());
    combo->RemoveAll();
    // With the lines gone there is no text behind the old selection, and an empty one is expected.
    EXPECT_EQ(combo->GetSelectedText(), DualString());
}

/// Draws the manager's widgets into an 800 x 600 picture and compares the
/// part given with the golden picture of that name.
class ListControlsGoldenTest : public ListControlsTest {
protected:
    void ExpectGolden(const std::string& name, const Rect& area)
    {
        MemoryImage screen;
        screen.Create(800, 600);
        // Fills the picture with one known colour, so that pixels no widget draws are the same in
        // each run.
        std::fill(screen.GetBits(), screen.GetBits() + 800 * 600, 0xFF808890u);
        // The manager only borrows this local picture. The pointer is cleared after drawing,
        // before the picture goes out of scope.
        M().mScreenImage = &screen;
        // Marks all widgets for drawing, so the picture does not depend on what was dirty before.
        M().MarkTreeDirty();
        M().DrawScreen();
        M().mScreenImage = nullptr;
        std::vector<uint32_t> drawn(size_t(area.mWidth) * size_t(area.mHeight));
        // Copies the area row by row into a packed buffer. Nothing is clipped here, so the area
        // has to lie inside the 800 x 600 picture.
        for (int y = 0; y < area.mHeight; ++y)
            for (int x = 0; x < area.mWidth; ++x)
                drawn[size_t(y * area.mWidth + x)] = screen.GetBits()[(area.mY + y) * 800 + area.mX + x];
        ExpectMatchesGoldenPng(drawn.data(), area.mWidth, area.mHeight,
                               std::string(KOVA_TEST_DIR) + "/kova/lists/golden/" + name + ".png");
    }
};

TEST_F(ListControlsGoldenTest, ListboxWithScrollbar)
{
    Listbox* box = MakeListbox(12).release();
    // Takes over the box released above, so TearDown removes it from the manager and deletes it.
    mOwned.emplace_back(box);
    box->mList->SetSelect(2);
    box->Resize(10, 10, 100, 60);
    M().AddChild(box);
    box->mScrollbar->SetValue(1);
    ExpectGolden("listbox", Rect(0, 0, 120, 80));
}

TEST_F(ListControlsGoldenTest, OpenPopupList)
{
    PopupList popup(3, &mLog, nullptr);
    popup.SetFont(&mFont);
    popup.mList->mItemHeight = -1;
    popup.SetTitle("Pick");
    for (const char* text : {"Red", "Green", "Blue"})
        popup.AddLine(text, false);
    popup.SetSelect(1);
    popup.Show(&M(), 10, 10, 90, 200, nullptr);
    ExpectGolden("popup", Rect(0, 0, 110, 90));
}

TEST_F(ListControlsGoldenTest, ComboBox)
{
    ComboBox* combo = MakeCombo(10, 10, 3);
    combo->SetSelection(1);
    ExpectGolden("combo", Rect(0, 0, 110, 36));
}

} // namespace
} // namespace KovaTest
