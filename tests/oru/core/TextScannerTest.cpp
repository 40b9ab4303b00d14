/*
 * Tests a cursor that reads numbers, tokens, keywords and lines from a text. Many checks pair the
 * result with GetPos, because the position left by one call decides what the next one sees. A
 * number read that finds no number returns the caller's default. The separator is set at
 * construction and is passed over only by the calls made for it.
 */
#include "OruLib/TextScanner.h"

#include <gtest/gtest.h>

using Kova::TextScanner;

TEST(TextScanner, ReadInt)
{
    // In "  -42,7" two blanks, the sign and two digits leave the scanner at 5, on the comma. A
    // prefix without a digit after it is no number: "0xg" gives the default at 0 instead of
    // reading the 0.
    const struct {
        const char* mText;
        int mValue;
        int mPos; // where the scanner stands afterwards
    } cases[] = {
        {"  -42,7", -42, 5},
        {"0x1F", 31, 4},
        {"0X1F", 0, 1}, // only a lower-case x starts hex: reads 0, stands on X
        {"-a", -1, 0},  // default, on the first non-white-space character
        {"  word", -1, 2},
        {"", -1, 0},
        {"0xg", -1, 0},
        {"12ab", 12, 2},
        {"0xfFz", 255, 4},
        {"4294967297", 1, 10}, // wraps in 32 bits instead of overflowing
        {"-2147483648", -2147483647 - 1, 11},
        {"99999999999999999999", 1661992959, 20}, // 10^20 - 1 modulo 2^32
    };
    for (const auto& c : cases) {
        TextScanner scanner(c.mText);
        EXPECT_EQ(scanner.ReadInt(-1), c.mValue) << c.mText;
        EXPECT_EQ(scanner.GetPos(), c.mPos) << c.mText;
    }
}

TEST(TextScanner, ReadIntAndSeparator)
{
    TextScanner scanner("  -42 , 7;", ',');
    // The blank between 42 and the comma is passed over too; otherwise the second call would meet
    // the comma and return its default.
    EXPECT_EQ(scanner.ReadIntAndSeparator(0), -42);
    EXPECT_EQ(scanner.ReadIntAndSeparator(0), 7);
    EXPECT_EQ(scanner.GetPos(), 9); // ';' is not the separator
    TextScanner noSeparator("5", '\0');
    EXPECT_EQ(noSeparator.ReadIntAndSeparator(0), 5);
    EXPECT_EQ(noSeparator.GetPos(), 1); // the terminator is never consumed
}

TEST(TextScanner, ReadFloat)
{
    // Exponents are not read, so "1e5" gives 1 and stops on the e. In "1.2.3" the value ends at
    // the second dot, yet the scanner moves past the whole run to 5.
    const struct {
        const char* mText;
        float mValue;
        int mPos;
    } cases[] = {
        {"-1.5 ", -1.5f, 4}, {".", 9.0f, 0}, {"  2", 2.0f, 3}, {"1.2.3", 1.2f, 5},
        {"3-4", 3.0f, 1},    {"-", 9.0f, 0}, {"x", 9.0f, 0},   {"1e5", 1.0f, 1},
    };
    for (const auto& c : cases) {
        TextScanner scanner(c.mText);
        EXPECT_FLOAT_EQ(scanner.ReadFloat(9.0f), c.mValue) << c.mText;
        EXPECT_EQ(scanner.GetPos(), c.mPos) << c.mText;
    }
    TextScanner pair("1.5,2.5");
    EXPECT_FLOAT_EQ(pair.ReadFloatAndSeparator(0), 1.5f);
    EXPECT_FLOAT_EQ(pair.ReadFloatAndSeparator(0), 2.5f);
    EXPECT_TRUE(pair.IsAtEnd());
}

TEST(TextScanner, Tokens)
{
    TextScanner scanner(" ,ab,cd");
    // With true, delimiters in front are skipped first: the read passes the blank and the comma,
    // returns ab and stops at 4 on the next comma.
    EXPECT_EQ(scanner.ReadToken(" ,", true), "ab");
    EXPECT_EQ(scanner.GetPos(), 4);
    EXPECT_EQ(scanner.ReadToken(" ,", false), ""); // stands on the delimiter
    EXPECT_EQ(scanner.ReadToken(" ,", true), "cd");
    EXPECT_EQ(scanner.ReadToken(" ,", true), "");

    TextScanner until("  name = value", '=');
    // White space in front is dropped, but the blank before the separator stays in the result. The
    // separator itself is left standing, so it must be skipped before the next read.
    EXPECT_EQ(until.ReadUntilSeparator(), "name ");
    until.SkipSeparator();
    EXPECT_EQ(until.ReadUntilSeparator(), "value");
}

TEST(TextScanner, FindKeyword)
{
    TextScanner found("ending end here");
    // Only a whole word matches: the end inside "ending" is passed over, and the word at 7 leaves
    // the scanner just behind it, at 10.
    EXPECT_TRUE(found.FindKeyword("end"));
    EXPECT_EQ(found.GetPos(), 10);
    TextScanner atEnd("ending end");
    EXPECT_FALSE(atEnd.FindKeyword("end"));
    TextScanner empty("");
    EXPECT_FALSE(empty.FindKeyword("end"));
}

TEST(TextScanner, LinesAndChars)
{
    TextScanner scanner("skip me\nxx--yy");
    scanner.SkipLine();
    // The first line has seven characters, and its newline is consumed as well, which gives 8. The
    // two runs that follow take two characters each.
    EXPECT_EQ(scanner.GetPos(), 8);
    scanner.SkipChars("x");
    scanner.SkipChars("-");
    EXPECT_EQ(scanner.GetPos(), 12);
    scanner.SkipWord();
    EXPECT_TRUE(scanner.IsAtEnd());
    scanner.SkipLine();
    EXPECT_TRUE(scanner.IsAtEnd());
}

TEST(TextScanner, DigitHelpers)
{
    EXPECT_EQ(TextScanner::HexDigitValue('7'), 7);
    EXPECT_EQ(TextScanner::HexDigitValue('b'), 11);
    EXPECT_EQ(TextScanner::HexDigitValue('F'), 15);
    // A character that is no hex digit gives 0, just as '0' does, so only IsDigit can tell the two
    // apart.
    EXPECT_EQ(TextScanner::HexDigitValue('g'), 0);
    EXPECT_TRUE(TextScanner::IsDigit('a', 16));
    EXPECT_FALSE(TextScanner::IsDigit('a', 10));
    EXPECT_TRUE(TextScanner::IsDigit('9', 10));
}
