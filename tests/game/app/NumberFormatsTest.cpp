// Money and time texts: grouping by thousands, the negative forms, the
// smallest int, and the three time layouts at their boundaries; frame lists
// of animations with their two offsets.

#include "game/app/NumberFormats.h"
#include "KovaAppFramework/graphics/ImageAnim.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "OruLib/TextUtil.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;

// One row for FormatMoney: the number, whether a dollar sign is wanted, and the exact text
// expected.
struct MoneyCase {
    int32_t mValue;
    bool mMoney;
    const char* mText;
};

class FormatMoneyTest : public ::testing::TestWithParam<MoneyCase> {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(GameStrings::TryLoad(KOVA_TEST_DIR "/../data/properties/strings.xml"));
    }
    // The separator is a global, so it is pinned to a comma for the expected texts; exchange hands
    // back the old one, which TearDown restores for the tests that follow.
    void SetUp() override { mOldSeparator = std::exchange(gThousandsSeparator, uint16_t(',')); }
    void TearDown() override { gThousandsSeparator = mOldSeparator; }
    uint16_t mOldSeparator = 0;
};

TEST_P(FormatMoneyTest, Text)
{
    const MoneyCase& c = GetParam();
    EXPECT_EQ(FormatMoney(c.mValue, c.mMoney).ToNarrow(), c.mText) << c.mValue << " money " << c.mMoney;
}

// 999 is the last value without a separator, and the minus sign comes before the dollar sign.
// INT32_MIN has the magnitude 2147483648, one more than an int32_t holds, so plain negation would
// not do.
INSTANTIATE_TEST_SUITE_P(Cases, FormatMoneyTest,
                         ::testing::ValuesIn(std::vector<MoneyCase>{
                             {0, false, "0"},
                             {999, false, "999"},
                             {1500, false, "1,500"},
                             {-1500, false, "-1,500"},
                             {1500, true, "$1,500"},
                             {-1500, true, "-$1,500"},
                             {INT32_MAX, false, "2,147,483,647"},
                             {INT32_MIN, false, "-2,147,483,648"},  // the magnitude does not overflow
                             {INT32_MIN, true, "-$2,147,483,648"},
                         }));

// Times are in hundredths of a second: 6000 make a minute and 360000 an hour.
struct TimeCase {
    int32_t mHundredths;
    const char* mText;
};

class FormatTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(FormatTimeTest, Text)
{
    EXPECT_EQ(FormatTime(GetParam().mHundredths).ToNarrow(), GetParam().mText) << GetParam().mHundredths;
}

// Part seconds are dropped, not rounded: 5999 is 59.99 s and reads 0:59. Hours are not turned into
// days: INT32_MAX is 21474836 whole seconds, which is 5965 h, 13 min and 56 s.
INSTANTIATE_TEST_SUITE_P(Cases, FormatTimeTest,
                         ::testing::ValuesIn(std::vector<TimeCase>{
                             {0, "0:00"},
                             {5999, "0:59"},
                             {6000, "1:00"},
                             {359999, "59:59"},
                             {360000, "1:00:00"},
                             {INT32_MAX, "5965:13:56"},
                         }));

// The first offset is added to the frame, and the second only when that sum is not 0. With -3 and
// 100, frame 0 gives -3 + 100 = 97, while frame 3 gives 0 and stays there.
struct FrameCase {
    const char* mText;
    int mFrameOffset;
    int mSecondOffset;
    std::vector<int> mFrames;
    std::vector<int> mDurations;
};

class ParseFrameSequenceTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(ParseFrameSequenceTest, FramesAndDurations)
{
    const FrameCase& c = GetParam();
    std::unique_ptr<ImageAnim> anim = ParseFrameSequence(c.mText, c.mFrameOffset, c.mSecondOffset);
    // Empty text too must give an animation, one with empty lists, not null.
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->mFrameMap, c.mFrames) << c.mText;
    EXPECT_EQ(anim->mPerFrameDelay, c.mDurations) << c.mText;
}

// The two lists stay equally long, as a piece without a readable duration gets 0. Text that is no
// number reads as 0 as well, so x:y with offsets 1 and 1 gives frame 2.
INSTANTIATE_TEST_SUITE_P(Cases, ParseFrameSequenceTest,
                         ::testing::ValuesIn(std::vector<FrameCase>{
                             {"0:10,3:20", 5, 100, {105, 108}, {10, 20}},
                             {"0:10,3:20", -3, 100, {97, 0}, {10, 20}},  // a frame landing on 0 stays 0
                             {"0:10", 0, 100, {0}, {10}},
                             {"4", 0, 0, {4}, {0}},                      // missing duration
                             {"2:", 0, 0, {2}, {0}},
                             {"", 0, 0, {}, {}},
                             {"1:5,,2:6", 0, 0, {1, 2}, {5, 6}},         // an empty piece adds nothing
                             {"x:y", 1, 1, {2}, {0}},
                             {" 7 : 8", 0, 0, {7}, {0}},                  // "%d:%d" needs the colon right after
                             {"99999999999:1", 0, 0, {0}, {1}},           // out of range reads as missing
                             {"2147483647:1", 1, 1, {2147483647}, {1}},  // the sum stays within int
                         }));

} // namespace
