// The list widget: chained columns, sorted insertion and sorting, page size,
// hover and clicks through the manager, keyboard navigation, the wheel with a
// scrollbar, and bounds-safe reads after removals.

#include <utility>

#include <gtest/gtest.h>

#include "KovaAppFramework/app/KovaAppBase.h"
#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/platform/KeyCode.h"
#include "KovaAppFramework/widgets/controls/ListWidget.h"
#include "KovaAppFramework/widgets/controls/ScrollbarWidget.h"
#include "KovaAppFramework/widgets/touch/TouchScrollWidget.h"
#include "tests/kova/widgets/ControlTestSupport.h"

namespace {

using namespace Kova;

/// Logs list events; owner-drawn lines are logged as "draw(line) ".
class ListLog : public ListListener {
public:
    void LineClicked(int id, int line, int clicks) override { Note("click", id, line, clicks); }
    void PopupClosed(int id) override { Note("closed", id); }
    // Kept apart from mLog as bare line numbers, so that a test can compare the drawn range as a
    // vector.
    void DrawCustomLine(Graphics*, int, int line, int, DualString&, int, int) override { mDrawn.push_back(line); }
    void HoverLineChanged(int id, int oldLine, int newLine) override { Note("hover", id, oldLine, newLine); }
    void SelectionChanged(int id) override { Note("sel", id); }
    // The value -99 marks an argument that was not given; -1 would not do, because hover events
    // use it for "no line". PopupClosed of list 4 thus gives "closed(4) ".
    void Note(const char* what, int id, int a = -99, int b = -99)
    {
        mLog += std::string(what) + "(" + std::to_string(id);
        for (int v : {a, b})
            if (v != -99)
                mLog += "," + std::to_string(v);
        mLog += ") ";
    }
    std::string mLog;
    std::vector<int> mDrawn;
};

/// Lines' texts joined with '|'.
std::string Texts(ListWidget& list)
{
    std::string s;
    for (int i = 0; i < list.GetLineCount(); ++i)
        s += (i ? "|" : "") + list.GetStringAt(i).ToNarrow();
    return s;
}

class ListWidgetTest : public KovaTest::ControlTest {
protected:
    static KovaTest::CellFont TallFont()
    {
        KovaTest::CellFont font;
        font.mHeight = 20;
        font.mAscent = 15;
        return font;
    }
    void SetUp() override
    {
        mList.Resize(100, 100, 120, 100);
        mSecond.Resize(220, 100, 80, 100);
        // The chain has to be linked both ways: additions, positions and hover on the first list
        // reach the second one, and the second must know its parent. The columns meet at x 220.
        mList.mChildList = &mSecond;
        mSecond.mParentList = &mList;
        M().AddChild(&mList);
        M().AddChild(&mSecond);
    }
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i)
            mList.AddLine("line" + std::to_string(i), false);
    }
    // Declared before the lists, which receive its address when they are constructed.
    KovaTest::CellFont mFont = TallFont();
    ListLog mLog;
    ListLog mSecondLog;
    ListWidget mList{3, &mFont, &mLog};
    ListWidget mSecond{4, &mFont, &mSecondLog};
};

TEST_F(ListWidgetTest, SortedInsertionFillsEveryColumn)
{
    // The result is the index at which the line was placed: "a" goes in before "b" at 0, and "c"
    // lands after both at 2. The second column gets a "-" each time, so that both stay equally
    // long.
    EXPECT_EQ(mList.AddLine("b", true), 0);
    EXPECT_EQ(mList.AddLine("a", true), 0);
    EXPECT_EQ(mList.AddLine("c", true), 2);
    EXPECT_EQ(Texts(mList), "a|b|c");
    EXPECT_EQ(Texts(mSecond), "-|-|-");
    EXPECT_EQ(mSecond.mLineColors.size(), 3u);
    EXPECT_EQ(mList.GetLineIdx("b"), 1);
    EXPECT_EQ(mList.GetLineIdx("z"), -1);
}

TEST_F(ListWidgetTest, SortingByPaddedKeysMovesBothColumns)
{
    const char* numbers[] = {"9", "100", "10"};
    const char* names[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        mList.AddLine(numbers[i], false);
        mSecond.SetLineText(i, names[i]);
        mList.SetLineData(i, i + 1);
    }
    // Given to "100", which each sort below moves about; looking the line up by its text
    // afterwards shows that the colour went with it.
    mList.SetLineColor(1, Color(1, 2, 3));
    const struct {
        bool ascending;
        int pad;
        const char* first;
        const char* second;
    } cases[] = {
        {true, 3, "9|10|100", "x|z|y"},
        {false, 3, "100|10|9", "y|z|x"},
        {true, 0, "100|10|9", "y|z|x"}, // unpadded: compared as text ("100y" < "10z" < "9x")
    };
    for (const auto& c : cases) {
        // Set before Sort, which builds its keys from it. Padded to 3, the keys are "009x", "010z"
        // and "100y", so text order agrees with the order of the numbers. Each case sorts what the
        // case before left behind.
        mList.mSortPadLength = c.pad;
        mList.Sort(c.ascending);
        EXPECT_EQ(Texts(mList), c.first);
        EXPECT_EQ(Texts(mSecond), c.second);
        EXPECT_EQ(mList.GetLineData(0), 1) << "line data keeps its place";
    }
    EXPECT_EQ(mList.mLineColors[mList.GetLineIdx("100")], Color(1, 2, 3)) << "colours move with their texts";
    mList.mSortPadLength = 3;
    EXPECT_EQ(mList.GetSortKey(2).ToNarrow(), "009x");
    mList.mSortChildFirst = true;
    EXPECT_EQ(mList.GetSortKey(2).ToNarrow(), "x009");
}

TEST_F(ListWidgetTest, PageSizeAndTheLinesDrawn)
{
    EXPECT_FLOAT_EQ(mList.mPageSize, 4.6f) << "(100 - 8) / 20";
    Fill(20);
    // Makes Draw hand each line to the listener, which records its number.
    mList.mOwnerDraw = true;
    mList.SetLineText(7, "");
    const struct {
        double position;
        std::vector<int> drawn;
    } cases[] = {{0, {0, 1, 2, 3, 4, 5}}, {2.5, {2, 3, 4, 5, 6, 7}}, {17, {17, 18, 19}}};
    for (const auto& c : cases) {
        mLog.mDrawn.clear();
        mList.SetPosition(c.position);
        EXPECT_DOUBLE_EQ(mSecond.mPosition, c.position) << "the position runs down the chain";
        Graphics g;
        mList.Draw(&g);
        EXPECT_EQ(mLog.mDrawn, c.drawn);
    }
    // The formula gives (20 - 8) / 20 = 0.6, which is raised to 1.
    mList.Resize(100, 100, 120, 20);
    EXPECT_DOUBLE_EQ(mList.mPageSize, 1.0) << "less than a line fits";
    // Set before Resize, which works out the page: (18 - 8) / 20 = 0.5 is now kept as it is.
    mList.mFractionalPage = true;
    mList.Resize(100, 100, 120, 18);
    EXPECT_FLOAT_EQ(mList.mPageSize, 0.5f);
}

TEST_F(ListWidgetTest, HoverFollowsThePointerAcrossTheChain)
{
    Fill(3);
    Run("m 110 110");
    EXPECT_EQ(mLog.mLog, "hover(3,-1,0) ");
    EXPECT_EQ(mSecondLog.mLog, "hover(4,-1,0) ");
    EXPECT_EQ(mApp.GetCursor(), CURSOR_HAND);
    Run("m 110 135;m 112 136");
    EXPECT_EQ(mList.mHiliteIdx, 1);
    EXPECT_EQ(mSecond.mHiliteIdx, 1);
    Run("m 110 190");
    EXPECT_EQ(mList.mHiliteIdx, -1) << "below the last line";
    EXPECT_EQ(mApp.GetCursor(), CURSOR_POINTER);
    Run("m 110 110;m 500 500");
    EXPECT_EQ(mList.mHiliteIdx, -1) << "leaving clears the hover";
    EXPECT_EQ(mLog.mLog, "hover(3,-1,0) hover(3,0,1) hover(3,1,-1) hover(3,-1,0) hover(3,0,-1) ");
}

TEST_F(ListWidgetTest, ClicksReportLinesButSelectionIsTheListenersChoice)
{
    Fill(3);
    Run("m 110 130;d 110 130 1;u 110 130 1;d 110 130 2;u 110 130 2");
    EXPECT_EQ(mLog.mLog, "hover(3,-1,1) click(3,1,1) click(3,1,2) ");
    EXPECT_EQ(mList.mSelectIdx, -1);
    mList.SetSelect(2);
    EXPECT_EQ(mSecond.mSelectIdx, 2);
    // Seven is the length of "sel(3) ", so this compares the last entry alone.
    EXPECT_EQ(mLog.mLog.substr(mLog.mLog.size() - 7), "sel(3) ");
    mList.mHiliteOnHover = false;
    Run("m 110 150;d 110 150 1;u 110 150 1");
    EXPECT_NE(mLog.mLog.find("click(3,2,1)"), std::string::npos) << "without hover tracking the line is found by y";
}

TEST_F(ListWidgetTest, WheelMovesTheScrollbarFiveLinesPerNotch)
{
    ScrollbarWidget bar(9, &mList);
    mList.mScrollbar = &bar;
    bar.ResizeScrollbar(300, 100, 16, 100);
    Fill(30);
    // The scrollbar was attached after SetUp had sized the list, so the same size is set once more
    // before the bar's page is checked.
    mList.Resize(100, 100, 120, 100);
    EXPECT_DOUBLE_EQ(bar.mMaxValue, 30);
    EXPECT_FLOAT_EQ(static_cast<float>(bar.mPageSize), 4.6f);
    // The list is the bar's listener, so moving the bar moves the list and, through the chain, the
    // second column.
    bar.SetValue(10);
    EXPECT_DOUBLE_EQ(mList.mPosition, 10);
    EXPECT_DOUBLE_EQ(mSecond.mPosition, 10);
    M().SetFocus(&mList);
    mList.mWantsFocus = true;
    // Each case starts where the one before ended: 10 to 5, back to 10, no move for a delta of 0,
    // then 8 and 10. A positive delta scrolls up, and a step of -1 stands for the built-in five
    // lines.
    const struct {
        int delta;
        double wheelStep;
        double position;
    } cases[] = {{120, -1, 5}, {-120, -1, 10}, {0, -1, 10}, {1, 2, 8}, {-1, 2, 10}};
    for (const auto& c : cases) {
        mList.mWheelStep = c.wheelStep;
        mList.MouseWheel(c.delta);
        EXPECT_DOUBLE_EQ(mList.mPosition, c.position) << c.delta;
    }
    mList.RemoveAll();
    EXPECT_DOUBLE_EQ(bar.mMaxValue, 0);
    EXPECT_TRUE(bar.mDisabled);
    // The bar is local to the test while the list belongs to the fixture, so the list must drop
    // its pointer before the bar is destroyed.
    mList.mScrollbar = nullptr;
}

TEST_F(ListWidgetTest, KeyboardNavigationScrollsTheSelectionIntoView)
{
    Fill(10);
    mList.mKeyboardNav = true;
    M().SetFocus(&mList);
    mList.SetSelect(3); // the last fully visible line of 4.6
    M().KeyDown(KEY_DOWN);
    EXPECT_EQ(mList.mSelectIdx, 4);
    EXPECT_FLOAT_EQ(static_cast<float>(mList.mPosition), 5 - 4.6f) << "the new line is the last fully visible one";
    M().KeyDown(KEY_UP);
    M().KeyDown(KEY_UP);
    M().KeyDown(KEY_UP);
    M().KeyDown(KEY_UP);
    EXPECT_EQ(mList.mSelectIdx, 0);
    EXPECT_DOUBLE_EQ(mList.mPosition, 0);
    M().KeyDown(KEY_UP);
    EXPECT_EQ(mList.mSelectIdx, 0) << "no line above the first";
    mList.mKeyboardNav = false;
    M().KeyDown(KEY_DOWN);
    EXPECT_EQ(mList.mSelectIdx, 0);
}

TEST_F(ListWidgetTest, RemovalsKeepTheSelectionIndexAndReadsStaySafe)
{
    Fill(4);
    mList.SetSelect(2);
    mList.RemoveLine(0);
    EXPECT_EQ(mList.mSelectIdx, 2) << "the selection passes to the line below";
    EXPECT_EQ(Texts(mList), "line1|line2|line3");
    // The higher index goes first, so that removing it does not shift the other one.
    mList.RemoveLine(2);
    mList.RemoveLine(1);
    EXPECT_EQ(mList.mSelectIdx, 2) << "now past the end";
    EXPECT_EQ(mList.GetStringAt(mList.mSelectIdx).ToNarrow(), "");
    // From here the indices lie outside the list: removals and writes are ignored and a read of
    // line data gives 0.
    mList.RemoveLine(-1);
    mList.RemoveLine(5);
    mList.SetLineText(9, "x");
    mList.SetLineColor(9, Color(1, 1, 1));
    mList.SetLineData(9, 4);
    EXPECT_EQ(mList.GetLineData(9), 0);
    EXPECT_EQ(Texts(mList), "line1");
    EXPECT_EQ(Texts(mSecond), "-");
    // Switched on when the line is already there without a stored background colour, so Draw also
    // has to cope with a missing entry.
    mList.mHasBackColors = true;
    mList.mHiliteIdx = 7;
    mLog.mLog.clear();
    // Called directly with the list's own coordinates, since a move through the manager would
    // first replace the stale hover.
    mList.MouseDown(10, 10, 0, 1);
    EXPECT_EQ(mLog.mLog, "") << "a stale hover past the end is not reported as clicked";
    Graphics g;
    mList.Draw(&g); // a selection and hover past the end draw nothing
    // Five characters of 6 pixels plus 16 make 46; the height is one line of 20 plus 8.
    EXPECT_EQ(mList.GetOptimalWidth(), 5 * 6 + 16);
    EXPECT_EQ(mList.GetOptimalHeight(), 8 + 20);
}

// A list may be made before its font is known: it keeps and scrolls its
// lines, measures them as empty and draws no text until the font comes.
TEST_F(ListWidgetTest, AListWithoutAFontKeepsItsLinesUntilTheFontComes)
{
    ListWidget bare(1, nullptr, nullptr);
    EXPECT_EQ(bare.mItemHeight, -1);
    // Sorted insertion compares texts and needs no font, so the lines stand as "a|b" long before
    // one is set.
    bare.AddLine("b", true);
    bare.AddLine("a", true);
    bare.Resize(0, 0, 100, 100);
    EXPECT_EQ(bare.GetItemHeight(), 0);
    // With a line height of 0 there is nothing to divide by, so the page stays at one line and no
    // point maps to a line.
    EXPECT_EQ(bare.mPageSize, 1.0);
    EXPECT_EQ(bare.GetOptimalWidth(), 16);
    EXPECT_EQ(bare.GetLineAt(10), -1);
    Graphics g;
    bare.Draw(&g);
    bare.SetFont(&mFont);
    EXPECT_EQ(bare.GetItemHeight(), 20);
    EXPECT_EQ(bare.GetOptimalWidth(), 6 + 16);
    EXPECT_EQ(Texts(bare), "a|b");
}

// Each column keeps background colours by its own flag: by the flag of the
// column a line was added through, a column that draws them got none for
// lines added through its neighbour, and its later colours slid onto the
// first lines.
TEST_F(ListWidgetTest, AColumnWithBackgroundsKeepsOnePerLine)
{
    mSecond.mHasBackColors = true;
    Fill(2);
    const Color red(255, 0, 0);
    // Changed after two lines exist. A line takes the colour in force when it is added, so the
    // first two keep the default and the third becomes red.
    mSecond.SetColor(0, red);
    mSecond.AddLine("c", false);
    ASSERT_EQ(mSecond.mLineBackColors.size(), 3u);
    EXPECT_EQ(mSecond.mLineBackColors[2], static_cast<int>(red.ToInt()));
    EXPECT_EQ(mSecond.mLineBackColors[0], static_cast<int>(mList.GetColor(0).ToInt()));
    EXPECT_TRUE(mList.mLineBackColors.empty()) << "a column without the flag keeps none";
    // Removed through the neighbour, yet the entry here has to go as well: red moves from index 2
    // to 1 along with its line.
    mList.RemoveLine(0);
    ASSERT_EQ(mSecond.mLineBackColors.size(), 2u);
    EXPECT_EQ(mSecond.mLineBackColors[1], static_cast<int>(red.ToInt()));
}

TEST_F(ListWidgetTest, ListWithoutListenerStillTracksAndLeavingTellsOfClosing)
{
    ListWidget alone(5, &mFont, nullptr);
    alone.Resize(400, 100, 100, 100);
    M().AddChild(&alone);
    alone.AddLine("a", false);
    Run("m 410 110;d 410 110 1;u 410 110 1");
    EXPECT_EQ(alone.mHiliteIdx, 0);
    alone.SetSelect(0);
    EXPECT_EQ(alone.mSelectIdx, 0);
    M().RemoveChild(&alone);
    // Leaving the manager is what triggers the closing report.
    M().RemoveChild(&mSecond);
    EXPECT_EQ(mSecondLog.mLog, "closed(4) ");
}

TEST_F(ListWidgetTest, TouchesTapLines)
{
    Fill(3);
    M().TouchEvent(TOUCH_BEGAN, 0, 110, 130);
    M().TouchEvent(TOUCH_ENDED, 0, 110, 130);
    // A tap gives the click alone, with no hover entry before it.
    EXPECT_EQ(mLog.mLog, "click(3,1,1) ");
}

// The scroller covers the list while the lines overflow its page (4.6
// lines here): a drag moves the lines by pixels, a quick press still
// clicks the line beneath.
TEST_F(ListWidgetTest, TouchScrollerDragsTheLinesWhileTheyOverflow)
{
    // Enabled twice on purpose: a repeated call is allowed.
    mList.EnableTouchScroll();
    mList.EnableTouchScroll();
    ASSERT_NE(mList.mTouchScroller, nullptr);
    EXPECT_EQ(mList.mTouchScroller->mList, &mList);
    Fill(4);
    EXPECT_FALSE(mList.mTouchScroller->mVisible) << "4 lines fit";
    // Adds to the four lines already there: ten lines no longer fit a page of 4.6.
    Fill(6);
    EXPECT_TRUE(mList.mTouchScroller->mVisible);
    EXPECT_EQ(M().FindWidgetAt(150, 150), mList.mTouchScroller);
    Run("m 110 130; d 110 130 1; u 110 130 1");
    EXPECT_EQ(mLog.mLog, "click(3,1,1) ") << "a quick press reaches the line beneath";
    mLog.mLog.clear();

    // Ten pixels are not yet a scroll; from the eleventh on every pixel
    // scrolls by a twentieth of a line (the line height).
    Run("d 150 180 1; m 150 170");
    EXPECT_EQ(mList.mPosition, 0.0);
    // The pointer ends 51 pixels from the press. The first 10 do not count, so 41 pixels scroll by
    // 41 / 20 = 2.05 lines.
    Run("m 150 169; m 150 129");
    EXPECT_NEAR(mList.mPosition, 41.0 / 20.0, 1e-6);
    EXPECT_NEAR(mSecond.mPosition, 41.0 / 20.0, 1e-6) << "the chain follows";
    Run("u 150 129 1");
    EXPECT_EQ(mLog.mLog.find("click"), std::string::npos) << "a scroll is no click";

    mList.Resize(100, 100, 120, 300);
    EXPECT_EQ(mList.mTouchScroller->mHeight, 300);
    EXPECT_FALSE(mList.mTouchScroller->mVisible) << "14.6 lines fit now";
    // The fixture's list outlives the application, whose deferred deletion
    // would then never run: the scroller goes here.
    TouchScrollWidget* scroller = std::exchange(mList.mTouchScroller, nullptr);
    // The list's pointer was cleared before this, so the list's destructor will not reach for a
    // scroller that is already deleted.
    mList.RemoveChild(scroller);
    delete scroller;
}

// The scroller's indicator: 10 lines in a page of 4 (whole lines) of a
// 100 px list give a 40 px bar; at line 3 of 6 it stands at (100 - 40) / 2.
TEST_F(ListWidgetTest, ScrollerIndicatorShowsWhereTheLinesStandWhileTheyMove)
{
    mList.EnableTouchScroll();
    Fill(10);
    // Ten lines less a page of 4 leave 6 positions, so 3 is the middle of the way.
    mList.SetPosition(3.0);
    TouchScrollWidget* scroller = mList.mTouchScroller;
    // The red channel of a few points of the scroller drawn over white.
    auto red = [&](std::initializer_list<std::pair<int, int>> points) {
        MemoryImage image;
        image.Create(120, 100);
        Graphics g(&image);
        g.SetColor(Color::White);
        g.FillRect(0, 0, 120, 100);
        scroller->Draw(&g);
        std::vector<uint32_t> reds;
        for (const auto& [x, y] : points)
            reds.push_back((image.GetBits()[y * 120 + x] >> 16) & 0xFF);
        return reds;
    };
    const auto inBar = {std::pair{111, 31}, std::pair{117, 69}};
    scroller->mVelocity = 2.0f;
    EXPECT_EQ(red(inBar), (std::vector<uint32_t>{255, 255})) << "only when asked for";
    scroller->mShowIndicator = true;
    // The first two points lie near opposite corners of the bar; the others fall just left of,
    // above and below it. Black at alpha 80 over white leaves 255 - 80 = 175.
    EXPECT_EQ(red({{111, 31}, {117, 69}, {109, 50}, {111, 29}, {111, 70}}),
              (std::vector<uint32_t>{175, 175, 255, 255, 255}))
        << "black of alpha 80, 8 px wide, 10 px from the right edge, 40 px high at y 30";
    scroller->mVelocity = 0.0f;
    EXPECT_EQ(red(inBar), (std::vector<uint32_t>{255, 255})) << "at rest";
    // A finger that is down and has moved counts as movement, even at zero velocity.
    scroller->mTouchIndex = 0;
    scroller->mMoved = true;
    EXPECT_EQ(red(inBar), (std::vector<uint32_t>{175, 175})) << "while a drag moves the lines";
    scroller->mTouchIndex = -1;
    TouchScrollWidget* owned = std::exchange(mList.mTouchScroller, nullptr);
    mList.RemoveChild(owned);
    delete owned;
}

TEST_F(ListWidgetTest, ADestroyedListLeavesItsScrollerToTheDeferredDeletion)
{
    auto list = std::make_unique<ListWidget>(7, &mFont, nullptr);
    list->EnableTouchScroll();
    TouchScrollWidget* scroller = list->mTouchScroller;
    M().AddChild(list.get());
    // Taken out of the manager before it is destroyed, so that no pointer to it stays behind.
    M().RemoveChild(list.get());
    list.reset();
    // Reading the scroller is still valid here, as its deletion waits for ProcessDeferredDeletes.
    // Its links to the list must be cleared by then, since the list is gone.
    EXPECT_EQ(scroller->mList, nullptr);
    EXPECT_EQ(scroller->mTarget, nullptr);
    mApp.ProcessDeferredDeletes(); // deletes it: the leak checker watches
}

} // namespace
