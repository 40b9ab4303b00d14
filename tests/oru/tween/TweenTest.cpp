// Tweens and the small utility functions.

#include <gtest/gtest.h>

#include "OruLib/MiscUtil.h"
#include "OruLib/Tween.h"

namespace Kova {
namespace {

TEST(Tween, IntegerLegs)
{
    EXPECT_EQ(TweenInt(5, 0, 100, 10), 50);
    EXPECT_EQ(TweenInt(-1, 0, 100, 10), 0);
    EXPECT_EQ(TweenInt(10, 0, 100, 10), 100);
    // Three quarters of 10 is 7.5, and the fraction is dropped.
    EXPECT_EQ(TweenInt(3, 0, 10, 4), 7);
    // Easing in squares the elapsed share: half the time gives a quarter of the way.
    EXPECT_EQ(TweenIntEaseIn(5, 0, 100, 10), 25);
    EXPECT_EQ(TweenIntEaseIn(0, 7, 100, 10), 7);
    EXPECT_EQ(TweenInt2(0, 0, 50, 100, 0, 10), 50); // d1 = 0 starts on the second leg
    // The last two arguments are the lengths of the legs, so time 15 is halfway through the second
    // one, from 50 to 100.
    EXPECT_EQ(TweenInt2(15, 0, 50, 100, 10, 10), 75);
    EXPECT_EQ(TweenInt2(40, 0, 50, 100, 10, 10), 100);
    EXPECT_EQ(TweenInt3(20, 0, 10, 30, 60, 10, 20, 30), 30); // exactly c at t2
    // Here the times are end points counted from zero, not lengths: 25 lies halfway between 20 and
    // 30, and so does 45 between 30 and 60.
    EXPECT_EQ(TweenInt3(25, 0, 10, 30, 60, 10, 20, 30), 45);
    EXPECT_EQ(TweenInt3(99, 0, 10, 30, 60, 10, 20, 30), 60);
}

TEST(Tween, FloatLegs)
{
    EXPECT_FLOAT_EQ(TweenFloat(5, 0, 1, 10), 0.5f);
    EXPECT_FLOAT_EQ(TweenFloatT(2.5f, 0, 10, 5), 5);
    EXPECT_FLOAT_EQ(TweenFloat2(15, 0, 1, 3, 10, 10), 2);
    EXPECT_FLOAT_EQ(TweenFloat2T(-1, 4, 1, 3, 10, 10), 4);
    EXPECT_FLOAT_EQ(TweenFloat3(15, 0, 1, 2, 3, 10, 20, 30), 1.5f);
}

TEST(MiscUtil, DigitKeys)
{
    // Shifted digits of a US keyboard stand for 11 to 20, as far as the maximum allows: "(" is
    // shift and 9, so 19. The key "0" means 10 only if the maximum reaches it, and a result of 0
    // means no number fits.
    const struct {
        int mChar, mMax, mExpected;
    } cases[] = {{'1', 9, 1},   {'9', 9, 9},  {'0', 9, 0},  {'0', 10, 10}, {'(', 20, 19},
                 {'!', 20, 11}, {')', 19, 0}, {'a', 20, 0}, {'^', 20, 16}};
    for (const auto& c : cases)
        EXPECT_EQ(DigitKeyToNumber(c.mChar, c.mMax), c.mExpected) << char(c.mChar);
}

TEST(MiscUtil, WildcardMatchAndReplace)
{
    std::vector<std::string> captures;
    EXPECT_TRUE(WildcardMatch("abc", "a*c", true, &captures));
    EXPECT_EQ(captures, std::vector<std::string>{"b"});
    // Captures from the call before are replaced, and a star may match nothing.
    EXPECT_TRUE(WildcardMatch("ac", "a*c", true, &captures));
    EXPECT_EQ(captures, std::vector<std::string>{""});
    EXPECT_FALSE(WildcardMatch("abc", "A*", true));
    EXPECT_TRUE(WildcardMatch("abc", "A*", false));
    // The two letters of the pattern cannot share the single letter of the text.
    EXPECT_FALSE(WildcardMatch("a", "a*a", true));
    EXPECT_TRUE(WildcardMatch("x-1-2", "x-*-*", true, &captures));
    EXPECT_EQ(captures, (std::vector<std::string>{"1", "2"}));
    // The replacement ends in three backslashes: the first two make one, and the last, with
    // nothing after it, stands for itself.
    EXPECT_EQ(WildcardReplace("img_12.png", "img_*.*", "\\2:\\1\\\\\\", true), "png:12\\\\");
    EXPECT_EQ(WildcardReplace("nope", "img_*", "\\1", true), "");
}

TEST(MiscUtil, BitIndexAndWrapAngle)
{
    EXPECT_EQ(BitIndex(1), 0);
    // The lowest set bit counts, so 3 gives 0.
    EXPECT_EQ(BitIndex(3), 0);
    EXPECT_EQ(BitIndex(2), 1);
    EXPECT_EQ(BitIndex(0x80000000u), 31);
    // The lower end of the range is excluded: minus pi comes back as plus pi.
    EXPECT_FLOAT_EQ(WrapAngle(-3.1415927f), 3.1415927f);
    EXPECT_NEAR(WrapAngle(7.0f), 7.0f - 6.2831855f, 1e-5);
}

} // namespace
} // namespace Kova
