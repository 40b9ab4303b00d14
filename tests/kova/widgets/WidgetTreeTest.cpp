// The widget tree: z-order, the update walk under removals and moves, dirty
// marking, hit testing and relative placement.

#include <gtest/gtest.h>

#include "tests/kova/widgets/WidgetTestSupport.h"

namespace {

using namespace Kova;
using KovaTest::LogWidget;
using KovaTest::WidgetApp;

// Lists the children's names from back to front. Each child must be a LogWidget, as the cast does
// not check it.
std::string Order(WidgetContainer& c)
{
    std::string s;
    for (Widget* w : c.mChildren)
        s += static_cast<LogWidget*>(w)->mName;
    return s;
}

class WidgetTreeTest : public ::testing::Test {
protected:
    LogWidget* Make(const char* name, int x = 0, int y = 0, int w = 100, int h = 100)
    {
        // The fixture owns the widgets and the tree only points to them. Each lives in its own
        // allocation, so pointers handed out earlier stay valid when the vector grows.
        mOwned.emplace_back(std::make_unique<LogWidget>(&mLog, name, x, y, w, h));
        return mOwned.back().get();
    }
    // Empties the manager while the widgets still exist: mOwned is declared after mApp and
    // therefore destroyed before it.
    void TearDown() override { mApp.Manager().RemoveAllChildren(false, true); }

    WidgetApp mApp;
    std::string mLog;
    std::vector<std::unique_ptr<LogWidget>> mOwned;
};

TEST_F(WidgetTreeTest, ZOrderInsertion)
{
    WidgetManager& m = mApp.Manager();
    LogWidget* high = Make("h");
    high->mZOrder = 5;
    LogWidget* a = Make("a");
    LogWidget* b = Make("b");
    // Children stay sorted by z-order, lowest at the back, whatever the calls below ask for. Here
    // the two widgets of order 0 go behind the 5 that was there first.
    m.AddChild(high);
    m.AddChild(a);
    m.AddChild(b);
    EXPECT_EQ(Order(m), "abh") << "a higher z-order added first stays in front; equals: newer in front";
    m.SendToBack(b);
    EXPECT_EQ(Order(m), "bah");
    LogWidget* low = Make("l");
    low->mZOrder = -1;
    m.AddChild(low);
    // The widget of order 5 is alone in its group, so sending it to the back moves nothing, and
    // the new widget of order -1 keeps the last place.
    m.SendToBack(high);
    EXPECT_EQ(Order(m), "lbah") << "back of its own group only";
    m.MoveInFront(b, a);
    EXPECT_EQ(Order(m), "labh");
    m.MoveBehind(b, a);
    EXPECT_EQ(Order(m), "lbah");
    m.MoveInFront(b, high);
    EXPECT_EQ(Order(m), "labh") << "in front of a higher z-order: the top of its own group instead";
}

TEST_F(WidgetTreeTest, UpdateWalkSurvivesRemovalAndMoves)
{
    WidgetManager& m = mApp.Manager();
    LogWidget* a = Make("a");
    LogWidget* b = Make("b");
    LogWidget* c = Make("c");
    for (LogWidget* w : {a, b, c})
        m.AddChild(w);
    // The hook takes its own widget out of the list that the manager is walking, so the walk must
    // not depend on the current entry staying there.
    b->mOnUpdate = [](LogWidget* self) { self->mParent->RemoveChild(self); };
    mLog.clear();
    m.UpdateFrame();
    EXPECT_EQ(mLog, "a:upd b:upd b:detached c:upd ") << "removed during its own update: the walk goes on";

    // Adding b again puts it in front, so the pass starts with the order a, c, b.
    m.AddChild(b);
    b->mOnUpdate = nullptr;
    // Moving a during its own update turns the list into c, b, a. The walk still has to visit c
    // and b, then meets a a second time and must know it is done.
    a->mOnUpdate = [](LogWidget* self) { self->mParent->BringToFront(self); };
    mLog.clear();
    m.UpdateFrame();
    EXPECT_EQ(mLog, "a:upd c:upd b:upd ") << "a moved to the front is met again but not updated twice";
    EXPECT_EQ(Order(m), "cba");

    a->mOnUpdate = nullptr;
    c->mOnUpdate = [](LogWidget* self) {
        WidgetContainer* parent = self->mParent;
        // The last child is the front one, here a, which the walk has not reached yet when c
        // removes it.
        parent->RemoveChild(parent->mChildren.back());
    };
    mLog.clear();
    m.UpdateFrame();
    EXPECT_EQ(mLog, "c:upd a:detached b:upd ") << "a later child removed in the pass is not updated";
}

TEST_F(WidgetTreeTest, DirtyMarkingReachesOverlappingTopLevelWidgets)
{
    WidgetManager& m = mApp.Manager();
    // Two widgets cover the whole area, one behind the other, to show how far down a redraw
    // reaches.
    LogWidget* deep = Make("d", 0, 0, 800, 600);
    LogWidget* back = Make("k", 0, 0, 800, 600);
    LogWidget* under = Make("u", 100, 100, 100, 100);
    LogWidget* over = Make("o", 150, 150, 100, 100);
    LogWidget* apart = Make("p", 600, 0, 50, 50);
    for (LogWidget* w : {deep, back, under, over, apart})
        m.AddChild(w);
    for (Widget* w : m.mChildren)
        w->mDirty = false;
    // The first square ends at 200,200 and the other starts at 150,150, so they share a corner and
    // the upper one must be painted again over the lower.
    under->MarkDirty();
    EXPECT_TRUE(under->mDirty);
    EXPECT_TRUE(over->mDirty) << "a widget above that overlaps is redrawn";
    EXPECT_FALSE(back->mDirty);
    EXPECT_FALSE(apart->mDirty);
    EXPECT_TRUE(m.HasDirtyWidget());

    for (Widget* w : m.mChildren)
        w->mDirty = false;
    // Marking spreads both ways. Downward it stops at the first widget that covers the uncovered
    // area, so the deepest one is spared. That covering widget then repaints the whole screen, so
    // the small one far away at x 600 has to follow.
    over->SetVisible(false);
    EXPECT_TRUE(under->mDirty) << "hiding uncovers what lay beneath";
    EXPECT_TRUE(back->mDirty) << "the opaque widget that covers all of it is redrawn";
    EXPECT_FALSE(deep->mDirty) << "and nothing beneath that one";
    EXPECT_TRUE(apart->mDirty) << "what overlaps a redrawn widget is redrawn too";

    for (Widget* w : m.mChildren)
        w->mDirty = false;
    // The flag is set by hand while the widget is hidden, so showing it cannot rely on the flag
    // changing from false to true.
    over->mDirty = true;
    over->SetVisible(true);
    EXPECT_TRUE(m.mDirty);
    EXPECT_TRUE(over->mDirty) << "showing a widget already flagged still marks it";
    EXPECT_TRUE(m.UpdateFrame()) << "the root stays dirty once marked";
}

TEST_F(WidgetTreeTest, HitTestingFollowsVisibilityMouseFlagsAndInsets)
{
    WidgetManager& m = mApp.Manager();
    LogWidget* panel = Make("p", 100, 100, 200, 200);
    LogWidget* child = Make("c", 150, 150, 100, 100);
    m.AddChild(panel);
    panel->AddChild(child);
    int x = 0, y = 0;
    // The child's corner lies at 100 + 150 = 250, so the point 260,260 is 10,10 inside it.
    EXPECT_EQ(m.FindWidgetAt(260, 260, &x, &y), child);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    panel->mAcceptsMouse = false;
    EXPECT_EQ(m.FindWidgetAt(260, 260), child) << "children of a widget that is never hit can be";
    // Just the panel lies under this point. Since it takes no mouse, the answer is null and not
    // the manager itself.
    EXPECT_EQ(m.FindWidgetAt(110, 110), nullptr);
    // Insets of 50 at the right and bottom end the panel's inner area at 300 - 50 = 250, short of
    // the tested point.
    panel->mInsets = Insets{0, 0, 50, 50};
    EXPECT_EQ(m.FindWidgetAt(260, 260), nullptr) << "insets hide children beyond them";
    panel->mInsets = Insets{};
    panel->SetVisible(false);
    EXPECT_EQ(m.FindWidgetAt(260, 260), nullptr) << "hidden widgets and their children are never hit";
}

TEST(InsetsTest, AddGoesFieldByFieldAndZeroMeansAllFour)
{
    Insets insets{4, 0, 4, 0};
    EXPECT_FALSE(insets.IsZero());
    // Negative amounts take insets back: left and right return to 0 while the top grows to 2, so a
    // test for zero that looks at the sides alone would be wrong.
    insets.Add(-4, 2, -4, 0);
    EXPECT_EQ(insets.mLeft, 0);
    EXPECT_EQ(insets.mTop, 2);
    EXPECT_EQ(insets.mRight, 0);
    EXPECT_EQ(insets.mBottom, 0);
    EXPECT_FALSE(insets.IsZero()) << "one field left";
    insets.Add(0, -2, 0, 0);
    EXPECT_TRUE(insets.IsZero());
    EXPECT_TRUE(Insets{}.IsZero());
}

TEST_F(WidgetTreeTest, DetachNotifiesNestedWidgetsTwiceAndClearsManagerState)
{
    WidgetManager& m = mApp.Manager();
    LogWidget* panel = Make("p", 0, 0, 400, 400);
    LogWidget* child = Make("c", 10, 10, 50, 50);
    // The child joins before the panel has a manager, so attaching the panel must pass the manager
    // on to what it already holds.
    panel->AddChild(child);
    m.AddChild(panel);
    EXPECT_EQ(child->mManager, &m) << "attaching a container attaches its subtree";
    m.SetFocus(child);
    m.MouseMove(20, 20);
    EXPECT_TRUE(child->mHovered);
    mLog.clear();
    m.RemoveChild(panel);
    EXPECT_EQ(child->mManager, nullptr);
    EXPECT_EQ(m.mFocusWidget, nullptr);
    EXPECT_EQ(m.mOverWidget, nullptr);
    // Hover and focus are given up before the detach is announced. The nested child hears
    // "detached" twice and the panel once, so an override of DetachedFromManager must bear being
    // called again.
    EXPECT_EQ(mLog, "c:leave c:blur c:detached c:detached p:detached ");
}

TEST_F(WidgetTreeTest, PlaceRelativeAndDigits)
{
    WidgetManager& m = mApp.Manager();
    LogWidget* parent = Make("p", 300, 300, 200, 100);
    LogWidget* w = Make("w", 0, 0, 10, 20);
    LogWidget* sibling = Make("s", 50, 60, 30, 40);
    m.AddChild(parent);
    parent->AddChild(w);
    parent->AddChild(sibling);
    // The width is the parent's 200 + 6 = 206. Centring gives (200 - 206) / 2 = -3, and the offset
    // of 4 makes it 1. The y and height have no flag and stay as they were.
    w->PlaceRelative(PlaceWidthFromRef | PlaceCenterX, parent, 4, 0, 6, 0);
    EXPECT_EQ(w->GetRect(), Rect(1, 0, 206, 20)) << "the parent's own position does not count";
    // The new top is the sibling's lower edge plus 2, which is 102. The right edges differ by 1,
    // so with the width of 206 kept from before, x becomes -125.
    w->PlaceRelative(PlaceBelowRef | PlaceAlignRight, sibling, 1, 2, 0, 0);
    EXPECT_EQ(w->GetRect(), Rect(50 + 30 + 1 - 206, 60 + 40 + 2, 206, 20));
    // Zero counts as one digit, although dividing it by ten would find none.
    EXPECT_EQ(w->CountDigits(0), 1);
    EXPECT_EQ(w->CountDigits(9), 1);
    EXPECT_EQ(w->CountDigits(10), 2);
    EXPECT_EQ(w->CountDigits(99), 2);
    EXPECT_EQ(w->CountDigits(100), 3);
    EXPECT_EQ(w->CountDigits(2147483647), 10);
}

TEST_F(WidgetTreeTest, ColourTableGrowsWithTransparentEntries)
{
    LogWidget* w = Make("w");
    // Setting index 2 in an empty table also creates entries 0 and 1, which still count as having
    // no colour.
    w->SetColor(2, Color(1, 2, 3));
    EXPECT_EQ(w->mColors.size(), 3u);
    EXPECT_FALSE(w->HasColor(0));
    EXPECT_TRUE(w->HasColor(2));
    EXPECT_FALSE(w->HasColor(-1));
    EXPECT_EQ(w->GetColor(7).mAlpha, 255) << "past the end: opaque black";
    EXPECT_EQ(w->GetColor(7, Color(9, 9, 9)).mRed, 9);
    // A negative index is outside the table too: never read before it.
    EXPECT_EQ(w->GetColor(-1), Color(0, 0, 0, 255));
    EXPECT_EQ(w->GetColor(-3, Color(9, 9, 9)).mRed, 9);
    // A negative index is ignored on writing: the table neither grows nor changes size.
    w->SetColor(-1, Color(5, 5, 5));
    EXPECT_EQ(w->mColors.size(), 3u);
    const int rgb[] = {10, 20, 30, 40, 50, 60};
    // The array is flat, three numbers to a colour, and the count is in colours. The table is
    // replaced, so it shrinks from 3 entries to 2, and the blue of entry 1 is the sixth number.
    w->SetColors(rgb, 2);
    EXPECT_EQ(w->mColors.size(), 2u);
    EXPECT_EQ(w->GetColor(1).mBlue, 60);
}

} // namespace
