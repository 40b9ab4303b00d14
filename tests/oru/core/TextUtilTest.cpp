/*
 * Tests the text helpers: parsing of numbers and flags, printf-style formatting, replacement of
 * variables and XML entities, search without regard to case, trimming, encodings and the clock.
 * Many tests walk a table of inputs and expected results and stream the input into the failure
 * message. DualString holds narrow or wide text, and ParseIntText is run on both it and
 * std::string against the same expectations. The thousands separator is global state, which its
 * test changes and puts back.
 */
#include "OruLib/TextUtil.h"

#include <gtest/gtest.h>

#include <string>

#include "OruLib/OruException.h"

using Kova::DualString;

TEST(TextUtil, ParseIntText)
{
    // A lone sign or "0x" is accepted as 0, but a sign before a hex prefix is refused, as is white
    // space. Values wrap in 32 bits: 4294967296 gives 0, 2147483648 becomes the lowest int, and
    // 0x123456789 loses its leading 1.
    const struct {
        const char* mText;
        bool mOk;
        int32_t mValue;
    } cases[] = {
        {"42", true, 42},
        {"-42", true, -42},
        {"0x1F", true, 31},
        {"0X1f", true, 31},
        {"0x", true, 0},
        {"1x2", false, 0},
        {"12a", false, 0},
        {"", false, 0},
        {"-0x10", false, 0},
        {"-", true, 0},
        {" 1", false, 0},
        {"4294967296", true, 0},
        {"2147483648", true, -2147483647 - 1},
        {"0xFFFFFFFF", true, -1},
        {"0x123456789", true, 0x23456789},
    };
    for (const auto& c : cases) {
        // No row expects 99, so the check of value also proves that a failed parse writes 0
        // instead of leaving the variable alone.
        int32_t value = 99;
        EXPECT_EQ(Kova::ParseIntText(std::string(c.mText), value), c.mOk) << c.mText;
        EXPECT_EQ(value, c.mValue) << c.mText;
        int32_t fromDual = 99;
        EXPECT_EQ(Kova::ParseIntText(DualString(c.mText), fromDual), c.mOk) << c.mText;
        EXPECT_EQ(fromDual, c.mValue) << c.mText;
    }
}

TEST(TextUtil, ParseDoubleText)
{
    // Digits may be absent on one side of the dot, but a second dot or an exponent makes the whole
    // text invalid.
    const struct {
        const char* mText;
        bool mOk;
        double mValue;
    } cases[] = {
        {"-2.5", true, -2.5}, {"3.", true, 3.0}, {".5", true, 0.5},      {"1.2.3", false, 0},
        {"", false, 0},       {"1e5", false, 0}, {"10.25", true, 10.25},
    };
    for (const auto& c : cases) {
        double value = 99;
        EXPECT_EQ(Kova::ParseDoubleText(std::string(c.mText), value), c.mOk) << c.mText;
        EXPECT_DOUBLE_EQ(value, c.mValue) << c.mText;
    }
}

TEST(TextUtil, ParseBoolText)
{
    const struct {
        const char* mText;
        bool mOk;
        bool mValue;
    } cases[] = {
        {"Yes", true, true}, {"1", true, true},   {"TRUE", true, true},    {"on", true, true}, {"OFF", true, false},
        {"0", true, false},  {"no", true, false}, {"maybe", false, false}, {"", false, false}, {"7", true, true},
    };
    for (const auto& c : cases) {
        // Starts from the opposite of the expected value, so the test fails if the function does
        // not write it. Text that is not recognised must write false.
        bool value = !c.mValue;
        EXPECT_EQ(Kova::ParseBoolText(DualString(c.mText), value), c.mOk) << c.mText;
        EXPECT_EQ(value, c.mValue) << c.mText;
    }
}

TEST(TextUtil, FormatThousands)
{
    // EXPECT checks carry on after a failure, so the last line still puts this value back for the
    // tests that follow.
    const uint16_t saved = Kova::gThousandsSeparator;
    // A negative value gives an empty text, and a separator of 0 turns grouping off.
    const struct {
        int32_t mValue;
        uint16_t mSeparator;
        const char* mText;
    } cases[] = {
        {1234567, ',', "1,234,567"},
        {999, ',', "999"},
        {1000, '.', "1.000"},
        {0, ',', "0"},
        {-5, ',', ""},
        {1234567, 0, "1234567"},
        {2147483647, ',', "2,147,483,647"},
    };
    for (const auto& c : cases) {
        Kova::gThousandsSeparator = c.mSeparator;
        EXPECT_EQ(Kova::FormatThousands(c.mValue), c.mText) << c.mValue;
        EXPECT_EQ(Kova::FormatThousandsNarrow(c.mValue), c.mText) << c.mValue;
    }
    Kova::gThousandsSeparator = 0x2009; // a wide separator widens the text
    // 0x2009 does not fit in one byte, so the result has to be wide. In 1000 the separator comes
    // after the first digit, at index 1.
    const DualString wide = Kova::FormatThousands(1000);
    EXPECT_TRUE(wide.IsWide());
    EXPECT_EQ(wide.CharAt(1), 0x2009u);
    Kova::gThousandsSeparator = saved;
}

TEST(TextUtil, FormattingLongTexts)
{
    // The lengths step around 160 and then go far beyond it. At each one the text must come out
    // whole, with the 7 in the last place.
    for (size_t length : {size_t{159}, size_t{160}, size_t{161}, size_t{320}, size_t{5000}}) {
        const std::string word(length, 'w');
        // Two arguments: the retry must see them again from the start.
        const DualString text = Kova::FormatText("%s%d", word.c_str(), 7);
        EXPECT_EQ(text.Length(), static_cast<int32_t>(length + 1)) << length;
        EXPECT_EQ(text.CharAt(static_cast<int32_t>(length)), static_cast<uint32_t>('7'));
        EXPECT_EQ(Kova::FormatNarrow("%s", word.c_str()), word);
    }
    EXPECT_EQ(Kova::IntToText(-12), "-12");
    // 4000000000 is above the signed limit of 2147483647, so printing it as a signed number would
    // give a negative one.
    EXPECT_EQ(Kova::UIntToText(4000000000u), "4000000000");
}

TEST(TextUtil, ThrowOruExceptionFormats)
{
    // FAIL is reached only if the call returns. The arguments must already be in the message when
    // it is thrown, and mMessage and what() must agree.
    try {
        Kova::ThrowOruException("bad %s at %d", "thing", 3);
        FAIL() << "no exception";
    } catch (const Kova::OruException& e) {
        EXPECT_EQ(e.mMessage, "bad thing at 3");
        EXPECT_STREQ(e.what(), "bad thing at 3");
    }
}

TEST(TextUtil, SubstituteVars)
{
    // Inserted values are not scanned again. If they were, the percent sign of "50%" would pair
    // with the one before name, and " of " would be taken for an unknown variable and vanish. A
    // percent sign without a partner stays as text.
    const std::map<std::string, std::string> vars{{"name", "Ann"}, {"self", "<%self%>"}, {"pct", "50%"}, {"empty", ""}};
    const struct {
        const char* mText;
        const char* mResult;
    } cases[] = {
        {"Hi %name%!", "Hi Ann!"},
        {"%unknown%x", "x"},
        {"%self% and %name%", "<%self%> and Ann"}, // no endless expansion
        {"%pct% of %name%", "50% of Ann"},
        {"%empty%%name%", "Ann"},
        {"100% sure", "100% sure"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Kova::SubstituteVars(c.mText, vars), c.mResult) << c.mText;
}

TEST(TextUtil, XmlEntities)
{
    // An unknown entity shrinks to its ampersand: &foo; leaves only &, while the last ampersand,
    // which has no semicolon, stays as it is.
    DualString text("a&lt;b&gt;&amp;&foo;c&");
    Kova::XmlUnescape(text);
    EXPECT_EQ(text, "a<b>&&c&");

    // Both &cr; and &crlf; give a single newline, &nbsp; gives character 160 and &ndash; gives
    // character 1.
    DualString all("&quot;&apos;&sp;&cr;&crlf;&nbsp;&ndash;");
    Kova::XmlUnescape(all);
    EXPECT_EQ(all, std::string("\"' \n\n\xA0\x01"));

    DualString plain("no entities");
    Kova::XmlUnescape(plain);
    EXPECT_EQ(plain, "no entities");

    // In a run of blanks the first one stays a blank and the following ones become &nbsp;, so
    // three blanks give one blank and two entities.
    EXPECT_EQ(Kova::XmlEscape(DualString("   ")), " &nbsp;&nbsp;");
    EXPECT_EQ(Kova::XmlEscape(DualString("a \"b\" & 'c' <d>\n")), "a &quot;b&quot; &amp; &apos;c&apos; &lt;d&gt;&cr;");
    // Escaping and unescaping does not restore the exact text: the second blank comes back as
    // character 160, not 32.
    DualString roundTrip = Kova::XmlEscape(DualString("x  y"));
    Kova::XmlUnescape(roundTrip);
    EXPECT_EQ(roundTrip, std::string("x \xA0y"));
}

TEST(TextUtil, CaseSearchAndTrim)
{
    EXPECT_TRUE(Kova::StartsWithNoCase("Hello", "he", 10000000));
    EXPECT_FALSE(Kova::StartsWithNoCase("He", "hello", 10000000));
    // The last argument limits how many characters are compared. With 2 only "He" and "he" count,
    // so the differing tails do not matter.
    EXPECT_TRUE(Kova::StartsWithNoCase("Hexx", "heyy", 2));
    EXPECT_EQ(Kova::FindNoCase("Hello World", "WORLD"), 6);
    EXPECT_EQ(Kova::FindNoCase("Hello", ""), 0);
    EXPECT_EQ(Kova::FindNoCase("Hello", "xyz"), -1);
    EXPECT_EQ(Kova::CompareNoCase("ABC", "abc"), 0);
    EXPECT_LT(Kova::CompareNoCase("abc", "ABD"), 0);
    EXPECT_GT(Kova::CompareNoCase("abcd", "ABC"), 0);
    EXPECT_EQ(Kova::TrimText(std::string("\t ab \n")), "ab");
    EXPECT_EQ(Kova::TrimText(std::string(" \r\n\v\f")), "");
    EXPECT_EQ(Kova::TrimText(std::string("\xA0x\xA0")), "\xA0x\xA0"); // 160 is not white space
    EXPECT_EQ(Kova::TrimText(DualString(U" \u263A ")).CharAt(0), 0x263Au);
    // The byte 0xE9 lies outside ASCII and must pass through the case change untouched.
    EXPECT_EQ(Kova::ToUpperText(std::string("ab\xE9")), "AB\xE9");
    EXPECT_EQ(Kova::ToLowerText(DualString(U"A\u263A")).CharAt(0), static_cast<uint32_t>('a'));
}

TEST(TextUtil, EncodingsAndUtf8)
{
    // A blank becomes a plus sign, so a real plus has to be written as %2B. The tab shows that
    // codes below 16 keep their leading zero, and the byte 0xE9 is passed on as it is.
    EXPECT_EQ(Kova::FormEncode("a b&c?d+e%\t\xE9"), "a+b%26c%3Fd%2Be%25%09\xE9");
    // The three bytes of the byte-order mark are dropped, so c, a and f take indexes 0 to 2, and
    // the two bytes of the last letter become the one character at 3.
    EXPECT_EQ(Kova::Utf8ToText("\xEF\xBB\xBF"
                               "caf\xC3\xA9")
                  .CharAt(3),
              0xE9u);
    EXPECT_EQ(Kova::Utf8ToText("").Length(), 0);
    EXPECT_EQ(Kova::Utf8ToText(nullptr).Length(), 0);
}

TEST(TextUtil, Clock)
{
    const uint32_t before = Kova::TickCount();
    Kova::SleepMs(5);
    // One tick less than the 5 ms slept is allowed, for rounding. Taking the value of one function
    // from that of the other works only if both count from the same start, and the unsigned
    // difference stays right even if the counter wraps.
    EXPECT_GE(Kova::AppTickCount() - before, 4u);
    EXPECT_GT(Kova::CurrentTime(), 1600000000);
}
