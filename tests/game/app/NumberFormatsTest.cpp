// Money and time texts: grouping by thousands, the negative forms, the
// smallest int, and the three time layouts at their boundaries.

#include "game/app/NumberFormats.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "OruLib/TextUtil.h"

#include <gtest/gtest.h>

namespace {

using namespace Kova;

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
    void SetUp() override { mOldSeparator = std::exchange(gThousandsSeparator, uint16_t(',')); }
    void TearDown() override { gThousandsSeparator = mOldSeparator; }
    uint16_t mOldSeparator = 0;
};

TEST_P(FormatMoneyTest, Text)
{
    const MoneyCase& c = GetParam();
    EXPECT_EQ(FormatMoney(c.mValue, c.mMoney).ToNarrow(), c.mText) << c.mValue << " money " << c.mMoney;
}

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

struct TimeCase {
    int32_t mHundredths;
    const char* mText;
};

class FormatTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(FormatTimeTest, Text)
{
    EXPECT_EQ(FormatTime(GetParam().mHundredths).ToNarrow(), GetParam().mText) << GetParam().mHundredths;
}

INSTANTIATE_TEST_SUITE_P(Cases, FormatTimeTest,
                         ::testing::ValuesIn(std::vector<TimeCase>{
                             {0, "0:00"},
                             {5999, "0:59"},
                             {6000, "1:00"},
                             {359999, "59:59"},
                             {360000, "1:00:00"},
                             {INT32_MAX, "5965:13:56"},
                         }));

} // namespace
