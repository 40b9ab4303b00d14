// The change watch: a changed key marks the slot's old and new bounds, a
// slot that moved on unseen is drawn whole when a marked rectangle touches it.

#include "game/app/ChangeWatch.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Kova;

bool Holds(const std::vector<Rect>& rects, const Rect& r)
{
    return std::find(rects.begin(), rects.end(), r) != rects.end();
}

TEST(ChangeWatchTest, TheFirstStatesAreDrawnThenOnlyChangedKeysMark)
{
    ChangeWatch watch;
    watch.Set(0, 1, 1, Rect(0, 0, 10, 10));
    watch.Set(1, 5, 5, Rect(50, 0, 10, 10));
    EXPECT_EQ(watch.TakeChanges().size(), 2u);
    watch.Set(0, 1, 1, Rect(0, 0, 10, 10));
    watch.Set(1, 5, 5, Rect(50, 0, 10, 10));
    EXPECT_TRUE(watch.TakeChanges().empty()) << "nothing changed";
    watch.Set(1, 6, 6, Rect(55, 0, 10, 10));
    const std::vector<Rect> changes = watch.TakeChanges();
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_TRUE(Holds(changes, Rect(50, 0, 10, 10))) << "where it was";
    EXPECT_TRUE(Holds(changes, Rect(55, 0, 10, 10))) << "where it is";
}

TEST(ChangeWatchTest, AThingThatMovedOnUnseenIsDrawnWholeWhenARedrawTouchesIt)
{
    ChangeWatch watch;
    const auto set = [&](uint64_t exact, uint64_t other) {
        watch.Set(0, 7, exact, Rect(0, 0, 100, 20));      // a cloud at the same whole pixel
        watch.Set(1, other, other, Rect(90, 10, 10, 10)); // a light over its end
        watch.Set(2, 3, 3 + exact, Rect(300, 0, 10, 10));  // apart from both
    };
    set(1, 1);
    (void)watch.TakeChanges();
    set(2, 1);
    EXPECT_TRUE(watch.TakeChanges().empty()) << "a fraction of a pixel is not redrawn by itself";
    set(3, 2);
    const std::vector<Rect> changes = watch.TakeChanges();
    EXPECT_TRUE(Holds(changes, Rect(0, 0, 100, 20))) << "the cloud the light's rectangle touches";
    EXPECT_FALSE(Holds(changes, Rect(300, 0, 10, 10))) << "untouched things stay as drawn";
    set(3, 2);
    EXPECT_TRUE(watch.TakeChanges().empty()) << "the cloud's state now is the drawn one";
}

} // namespace
