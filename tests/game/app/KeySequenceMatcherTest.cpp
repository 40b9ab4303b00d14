// The typed-code detector: where a word completes, what breaks it, and how
// bytes above 127 become key codes.

#include "game/app/KeySequenceMatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kova::KeySequenceMatcher;

// One row of the table below: the word to detect, the keys typed, and where matches are due. Its
// name becomes the test name's suffix.
struct TypingCase
{
    const char* mName;
    std::string mWord;
    std::string mTyped;
    /// Positions in mTyped whose key completes the word.
    std::vector<size_t> mMatchesAt;
};

class TypingTest : public ::testing::TestWithParam<TypingCase>
{
};

TEST_P(TypingTest, MatchesExactlyWhereTheWordCompletes)
{
    // One matcher takes the whole typed text, so progress, mismatches and completed words carry
    // over from key to key.
    KeySequenceMatcher matcher;
    matcher.SetWord(GetParam().mWord);
    std::vector<size_t> matches;
    // The cast through unsigned char keeps the conversion to a 16-bit key from sign-extending; the
    // rows hold plain ASCII, for which both forms agree.
    for (size_t i = 0; i < GetParam().mTyped.size(); ++i)
        if (matcher.KeyChar(uint16_t(static_cast<unsigned char>(GetParam().mTyped[i]))))
            matches.push_back(i);
    EXPECT_EQ(matches, GetParam().mMatchesAt);
}

// Positions count from 0, so "credits" completes at 6. In "ccredits" the second c breaks the word
// and is used up by that, so "redits" finds nothing begun.
const TypingCase kTypingCases[] = {
    {"WordOnce", "credits", "credits", {6}},
    {"WordTwice", "credits", "creditscredits", {6, 13}},
    {"ExtraFirstLetterBreaksAndIsNotANewStart", "credits", "ccredits", {}},
    {"BrokenThenTypedAgain", "credits", "ccreditscredits", {14}},
    {"MismatchMidWord", "credits", "credxcredits", {11}},
    {"CaseCounts", "credits", "CREDITS", {}},
    {"NoTimeLimitAndOtherKeysBefore", "credits", "xyzcredits", {9}},
    {"EmptyWordNeverMatches", "", "abc", {}},
    {"OneLetterWord", "a", "aaba", {0, 1, 3}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TypingTest, ::testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.mName); });

TEST(KeySequenceMatcherTest, BytesAbove127AreSignExtended)
{
    KeySequenceMatcher matcher;
    // The hex escape ends at t, which is no hex digit, so the word has two characters. As a signed
    // char, 0xE9 is -23, which is 0xFFE9 in 16 bits.
    matcher.SetWord("\xE9t");
    EXPECT_FALSE(matcher.KeyChar(0x00E9)) << "the plain byte value is not the key";
    EXPECT_EQ(matcher.GetPos(), 0);
    EXPECT_FALSE(matcher.KeyChar(0xFFE9));
    EXPECT_TRUE(matcher.KeyChar('t'));
}

TEST(KeySequenceMatcherTest, KeyCodesAndRestartOnNewSequence)
{
    const int codes[] = {38, 38, 40, 40};
    KeySequenceMatcher matcher;
    matcher.SetKeys(codes, 4);
    EXPECT_FALSE(matcher.Feed(38));
    EXPECT_FALSE(matcher.Feed(38));
    EXPECT_FALSE(matcher.Feed(40));
    // Three keys have matched by now. If that progress survived, the position would lie beyond the
    // new two-key sequence.
    matcher.SetKeys(codes, 2); // a new sequence starts from its beginning
    EXPECT_EQ(matcher.GetPos(), 0);
    EXPECT_FALSE(matcher.Feed(38));
    EXPECT_TRUE(matcher.Feed(38));
    matcher.SetKeys(codes, -3);
    EXPECT_FALSE(matcher.Feed(38)) << "a negative count is an empty sequence";
}

} // namespace
