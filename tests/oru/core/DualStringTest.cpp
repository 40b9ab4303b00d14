/*
 * Checks a string that stores its characters in either 8 or 16 bits: which operations switch the
 * width, and that comparing, searching and hashing give the same answers in both. Wide forces the
 * 16-bit store on text that would fit in 8 bits, and StoreHex shows the raw bytes, so layout and
 * meaning can be tested separately. Lengths and positions count characters, not bytes. Many tests
 * put one expectation to both widths, so a change to one branch shows up against the other.
 */
#include "OruLib/DualString.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <unordered_set>

using Kova::DualString;

namespace {

// The store as hex bytes, for comparing exact layouts.
std::string StoreHex(const DualString& s)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: with a signed char, a byte such as 0xE9 would give a negative
    // index into kHex.
    for (unsigned char c : s.mData) {
        if (!out.empty())
            out += ' ';
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

// The constructor picks 8 bits when every code is below 256, so the explicit Widen is what makes
// the result 16-bit.
DualString Wide(const char32_t* codes)
{
    DualString s(codes);
    s.Widen();
    return s;
}

} // namespace

TEST(DualString, AppendingWideCharacterWidensInPlace)
{
    DualString s("ab");
    s.AppendChar(0x263A);
    EXPECT_TRUE(s.IsWide());
    EXPECT_EQ(s.Length(), 3);
    EXPECT_EQ(s.CharAt(0), 0x61u);
    // The characters already stored are widened too: 61 becomes 61 00, and 0x263A is stored low
    // byte first.
    EXPECT_EQ(StoreHex(s), "61 00 62 00 3A 26");
}

TEST(DualString, WidthSwitchingRules)
{
    // mWide and mLength are the expected state after the operation that built mValue.
    struct Case {
        const char* mName;
        DualString mValue;
        bool mWide;
        int32_t mLength;
    };
    DualString cleared(U"a\u263Ab");
    cleared.Clear();
    DualString erasedAll(U"a\u263Ab");
    // A count of -1 erases to the end.
    erasedAll.Erase(0, -1);
    // Erasing one character at a time leaves an empty string that is still 16-bit, unlike Clear,
    // Resize(0) or erasing everything from 0 with -1.
    DualString erasedOneByOne(U"a\u263Ab");
    while (erasedOneByOne.Length() > 0)
        erasedOneByOne.Erase(0, 1);
    DualString resized(U"\u263A");
    resized.Resize(0);
    DualString assignedNarrowCode(U"\u263A");
    // Assignment picks the width anew from the new content, so 65 brings a 16-bit string back to 8
    // bits.
    assignedNarrowCode = 65u;
    DualString assignedWideCode("a");
    assignedWideCode = 0x263Au;
    DualString assignedBytes(U"\u263A");
    assignedBytes = std::string("xy");
    DualString narrowAppendedWide("a");
    narrowAppendedWide += DualString(U"\u263A");
    // Appending never narrows here: the 8-bit text is widened to match the 16-bit target.
    DualString wideAppendedBytes(U"\u263A");
    wideAppendedBytes += "ab";
    DualString removedWideChar(U"a\u263A");
    // Removing the last character that needed 16 bits does not narrow the store either.
    removedWideChar.Erase(1, 1);
    DualString setWide("abc");
    setWide.SetCharAt(1, 0x400);
    DualString narrowed(U"a\u263Ab");
    // Characters above 255 can't be kept and become '?', so the data ends as "a?b".
    narrowed.MakeNarrow();

    // The raw store case passes its size because the literal contains zero bytes; its four bytes
    // make two characters.
    const Case cases[] = {
        {"default", DualString(), false, 0},
        {"bytes", DualString(std::string("abc")), false, 3},
        {"count copies narrow", DualString(3, 'z'), false, 3},
        {"count copies wide", DualString(2, 0x263A), true, 2},
        {"codes narrow", DualString(U"ab\u00E9"), false, 3},
        {"codes wide", DualString(U"a\u263A"), true, 2},
        {"raw wide store", DualString("a\0b\0", 4, 1), true, 2},
        {"cleared", cleared, false, 0},
        {"erase 0 to end", erasedAll, false, 0},
        {"erased one by one", erasedOneByOne, true, 0},
        {"resize 0", resized, false, 0},
        {"assign code 65", assignedNarrowCode, false, 1},
        {"assign code 0x263A", assignedWideCode, true, 1},
        {"assign bytes", assignedBytes, false, 2},
        {"narrow += wide", narrowAppendedWide, true, 2},
        {"wide += bytes", wideAppendedBytes, true, 3},
        {"last wide char removed", removedWideChar, true, 1},
        {"SetCharAt wide", setWide, true, 3},
        {"narrowed", narrowed, false, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mValue.IsWide(), c.mWide) << c.mName;
        EXPECT_EQ(c.mValue.Length(), c.mLength) << c.mName;
    }
    EXPECT_EQ(assignedNarrowCode.CharAt(0), 0x41u);
    EXPECT_EQ(narrowed.mData, "a?b");
    EXPECT_EQ(wideAppendedBytes.CharAt(2), static_cast<uint32_t>('b'));
}

TEST(DualString, ComparisonAcrossWidths)
{
    struct Case {
        DualString mLeft;
        std::string mRight;
        int mSign;
    };
    // A prefix sorts before the longer text, and the widths compare by character code: 0xE9 in 16
    // bits equals the byte E9, and 0x263A is greater than 'b'.
    const Case cases[] = {
        {Wide(U"abc"), "abc", 0},       {Wide(U"ab"), "abc", -1},          {Wide(U"abc"), "ab", 1},
        {Wide(U"\u00E9"), "\xE9", 0},   {DualString("\xE9"), "e", 1}, // bytes compare unsigned
        {DualString("abc"), "abd", -1}, {DualString(U"a\u263A"), "ab", 1},
    };
    // Only the sign of the result is checked, so Compare may return any magnitude.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases) {
        EXPECT_EQ(sign(c.mLeft.Compare(c.mRight)), c.mSign) << c.mRight;
        EXPECT_EQ(sign(c.mLeft.Compare(c.mRight.c_str())), c.mSign) << c.mRight;
        // The same text goes through the std::string, C string and DualString overloads, which
        // must agree.
        EXPECT_EQ(sign(c.mLeft.Compare(DualString(c.mRight))), c.mSign) << c.mRight;
    }
    EXPECT_TRUE(Wide(U"abc") == "abc");
    EXPECT_TRUE("abc" == Wide(U"abc"));
    EXPECT_TRUE(DualString("abc") != "abd");
    EXPECT_TRUE(DualString("abc") < "abd");
    EXPECT_EQ(DualString("ABC").CompareNoCase("abc"), 0);
    EXPECT_EQ(Wide(U"ABC").CompareNoCase("abc"), 0);
    EXPECT_NE(DualString("\xC9").CompareNoCase("\xE9"), 0); // only ASCII letters fold
}

TEST(DualString, CompareRange)
{
    EXPECT_EQ(DualString("oldclr=5").CompareRange(0, 6, "oldclr"), 0);
    // The result is the difference of the first unequal characters, here 1. The "=5" lies outside
    // the six characters compared.
    EXPECT_EQ(DualString("oldcls=5").CompareRange(0, 6, "oldclr"), 's' - 'r');
    EXPECT_EQ(Wide(U"oldclr").CompareRange(0, 6, "oldclr"), 0);
    // A start beyond the end gives -1 and does not throw.
    EXPECT_EQ(DualString("abc").CompareRange(5, 1, "a"), -1);
    // A count of -1 reaches to the end, so "bc" is compared with "bcd" and sorts first as its
    // prefix.
    EXPECT_LT(DualString("abc").CompareRange(1, -1, "bcd"), 0);
}

TEST(DualString, SearchInBothWidths)
{
    for (const DualString& s : {DualString("hello world"), Wide(U"hello world")}) {
        EXPECT_EQ(s.Find("o"), 4);
        EXPECT_EQ(s.Find("o", 5), 7);
        EXPECT_EQ(s.Find("world"), 6);
        EXPECT_EQ(s.Find("worlds"), -1);
        EXPECT_EQ(s.Find(""), 0);
        EXPECT_EQ(s.Find(static_cast<uint32_t>('l')), 2);
        EXPECT_EQ(s.RFind(static_cast<uint32_t>('l')), 9);
        // The second argument is where the backward search starts: of the 'l's at 2, 3 and 9, the
        // last one at or before 5 is 3.
        EXPECT_EQ(s.RFind(static_cast<uint32_t>('l'), 5), 3);
        EXPECT_EQ(s.RFind(static_cast<uint32_t>('z')), -1);
        // A start past the end is accepted and the whole string is searched.
        EXPECT_EQ(s.RFind(static_cast<uint32_t>('h'), 100), 0);
    }
    EXPECT_EQ(DualString("abc").Find(0x263Au), -1);
    EXPECT_EQ(DualString(U"a\u263A").Find(0x263Au), 1);
}

TEST(DualString, Substrings)
{
    DualString wide = Wide(U"abc");
    // The two widths differ here: a start past the end gives an empty 8-bit string from a 16-bit
    // source, while an 8-bit source throws std::out_of_range. A start equal to the length is
    // allowed.
    DualString past = wide.Substr(5);
    EXPECT_EQ(past.Length(), 0);
    EXPECT_FALSE(past.IsWide());
    // The width follows the characters taken, so a part that fits in 8 bits comes back narrow even
    // from a 16-bit string.
    DualString part = wide.Substr(1);
    EXPECT_FALSE(part.IsWide());
    EXPECT_EQ(part, "bc");
    EXPECT_TRUE(DualString(U"a\u263Ab").Substr(1, 1).IsWide());
    EXPECT_EQ(DualString("abcdef").Substr(2, 3), "cde");
    EXPECT_EQ(DualString("abc").Substr(3), "");
    EXPECT_THROW((void)DualString("abc").Substr(4), std::out_of_range);
    EXPECT_EQ(wide.CharAt(3), 0u);
    EXPECT_EQ(wide.CharAt(100), 0u);
}

TEST(DualString, Utf8AndUrlEncoding)
{
    struct Case {
        DualString mText;
        std::string mUtf8;
        std::string mUrl;
    };
    // The codes sit at the edges of the UTF-8 lengths: 0x07FF is the last with two bytes, 0x0800
    // the first with three. URL encoding works on those bytes, so 0xE9 becomes %C3%A9.
    const Case cases[] = {
        {DualString(U"a b/\u00E9"), "a b/\xC3\xA9", "a%20b%2F%C3%A9"},
        {DualString(U"\uFFFF"), "\xEF\xBF\xBF", "%EF%BF%BF"},
        {DualString(U"\u263A"), "\xE2\x98\xBA", "%E2%98%BA"},
        {DualString("Az09-._~"), "Az09-._~", "Az09-._~"},
        {DualString(U"\u07FF\u0800"), "\xDF\xBF\xE0\xA0\x80", "%DF%BF%E0%A0%80"},
        {DualString(), "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mText.ToUtf8(), c.mUtf8) << c.mUrl;
        const DualString url = c.mText.ToUrlEncoded(0);
        EXPECT_FALSE(url.IsWide());
        EXPECT_EQ(url, c.mUrl);
    }
}

TEST(DualString, ConversionsAndCase)
{
    DualString s(U"Ab\u263A\u00C9z");
    EXPECT_EQ(s.ToNarrow(), "Ab?\xC9z");
    EXPECT_TRUE(s.IsWide()); // ToNarrow leaves the string alone
    s.ToUpper();
    EXPECT_EQ(s.CharAt(1), static_cast<uint32_t>('B'));
    // Case changes touch ASCII letters alone, so 0xC9 survives both ToUpper and ToLower.
    EXPECT_EQ(s.CharAt(3), 0xC9u);
    s.ToLower();
    EXPECT_EQ(s.CharAt(0), static_cast<uint32_t>('a'));
    EXPECT_EQ(s.CharAt(3), 0xC9u);
    EXPECT_FALSE(DualString("plain").HasNonAscii());
    EXPECT_TRUE(DualString("caf\xE9").HasNonAscii());
    // A 16-bit store counts as non-ASCII even when its characters are plain ASCII.
    EXPECT_TRUE(Wide(U"x").HasNonAscii());

    DualString utf16("hi");
    // Unlike ToNarrow, this call changes the string itself to 16 bits.
    const std::u16string units = utf16.Utf16CStr();
    EXPECT_TRUE(utf16.IsWide());
    EXPECT_EQ(units, u"hi");

    DualString reversed(U"ab\u263A");
    reversed.Reverse();
    // Reversal moves whole characters; swapping single bytes would turn 0x263A into 0x3A26.
    EXPECT_EQ(reversed.CharAt(0), 0x263Au);
    EXPECT_EQ(reversed.CharAt(2), static_cast<uint32_t>('a'));
}

TEST(DualString, SelfAppendAndHash)
{
    DualString s(U"a\u263A");
    // Source and target are one object, so the append must not read from a store that it has
    // already changed or moved.
    s += s;
    EXPECT_EQ(s.Length(), 4);
    EXPECT_EQ(s.CharAt(3), 0x263Au);
    std::unordered_set<DualString> set{DualString("abc")};
    // The two widths compare equal, so they must also hash equal, or the set would miss the entry.
    EXPECT_EQ(set.count(Wide(U"abc")), 1u);
}
