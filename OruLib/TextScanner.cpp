/*
 * Walks a cursor forward through null-terminated text, skipping or reading words, numbers and
 * delimited tokens. The text is held by pointer and not copied, so a string passed in must outlive
 * the scanner. The steps share the position mPos and stop at the terminator. Number reads skip
 * leading whitespace and return the caller's fallback when no number is there; their AndSeparator
 * forms then pass over one separator if it comes next.
 */
#include "OruLib/TextScanner.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Kova {

namespace {

bool IsSpace(char c)
{
    // The range covers tab, newline, vertical tab, form feed and carriage return, whatever the
    // locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// strchr that never matches the terminator.
bool InSet(const char* set, char c)
{
    return c != '\0' && std::strchr(set, c) != nullptr;
}

} // namespace

TextScanner::TextScanner(const char* text, char separator) : mText(text ? text : ""), mSeparator(separator) {}

TextScanner::TextScanner(const std::string& text, char separator) : mText(text.c_str()), mSeparator(separator) {}

TextScanner::TextScanner(const DualString& text, char separator) : mText(text.RawData()), mSeparator(separator) {}

void TextScanner::SkipWhitespace()
{
    while (IsSpace(Current()))
        ++mPos;
}

void TextScanner::SkipWord()
{
    while (Current() != '\0' && !IsSpace(Current()))
        ++mPos;
}

void TextScanner::SkipLine()
{
    while (Current() != '\0')
        if (mText[mPos++] == '\n')
            return;
}

void TextScanner::SkipChars(const char* set)
{
    while (InSet(set, Current()))
        ++mPos;
}

void TextScanner::SkipSeparator()
{
    SkipWhitespace();
    // The terminator is ruled out first, so a scanner whose separator is '\0' cannot step past the
    // end.
    if (Current() != '\0' && Current() == mSeparator)
        ++mPos;
}

bool TextScanner::FindKeyword(const char* word)
{
    const size_t length = std::strlen(word);
    while (Current() != '\0') {
        SkipWhitespace();
        // The word must be followed by whitespace. Searching for "key" in "keys key 5" matches the
        // start of "keys", sees the s, skips the rest of that word and stops just after the second
        // word, ready to read 5. A word that ends the text does not count.
        if (std::strncmp(mText + mPos, word, length) == 0) {
            mPos += static_cast<int>(length);
            if (IsSpace(Current()))
                return true;
        }
        SkipWord();
    }
    return false;
}

int TextScanner::ReadInt(int fallback)
{
    SkipWhitespace();
    const int start = mPos;
    const bool negative = Current() == '-';
    if (negative)
        ++mPos;
    int base = 10;
    // The sign comes before the prefix, so "-0x1F" gives -31. Only a lowercase x counts: "0X1F"
    // reads as 0 and stops at the X.
    if (Current() == '0' && mText[mPos + 1] == 'x') {
        base = 16;
        mPos += 2;
    }
    // Going back to start returns a lone sign or prefix to the text; the whitespace stays skipped.
    if (!IsDigit(Current(), base)) {
        mPos = start;
        return fallback;
    }
    // Unsigned arithmetic: an overlong number wraps instead of overflowing.
    uint32_t value = 0;
    while (IsDigit(Current(), base))
        value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(HexDigitValue(mText[mPos++]));
    return static_cast<int>(negative ? 0u - value : value);
}

int TextScanner::ReadIntAndSeparator(int fallback)
{
    const int value = ReadInt(fallback);
    SkipSeparator();
    return value;
}

float TextScanner::ReadFloat(float fallback)
{
    SkipWhitespace();
    const int start = mPos;
    std::string number;
    bool digits = false;
    // A minus counts only as the first character, so "3-4" yields 3 and then -4. Exponents are not
    // taken: "1e5" yields 1 and stops at the e.
    for (char c = Current(); (c >= '0' && c <= '9') || c == '.' || (c == '-' && number.empty()); c = Current()) {
        digits = digits || (c >= '0' && c <= '9');
        number.push_back(c);
        ++mPos;
    }
    if (!digits) {
        mPos = start;
        return fallback;
    }
    // strtof reads what "%f" reads, and is defined for out-of-range values too.
    char* end = nullptr;
    // The collected run is consumed whole even if only part of it converts: "1.2.3" gives 1.2 with
    // the position after the 3.
    const float value = std::strtof(number.c_str(), &end);
    return end == number.c_str() ? fallback : value;
}

float TextScanner::ReadFloatAndSeparator(float fallback)
{
    const float value = ReadFloat(fallback);
    SkipSeparator();
    return value;
}

std::string TextScanner::ReadToken(const char* delimiters, bool skipLeadingDelimiters)
{
    if (skipLeadingDelimiters)
        SkipChars(delimiters);
    else
        SkipWhitespace();
    const int start = mPos;
    // The delimiter that ends the token stays unread, so the next call meets it first.
    while (Current() != '\0' && !InSet(delimiters, Current()))
        ++mPos;
    return std::string(mText + start, static_cast<size_t>(mPos - start));
}

std::string TextScanner::ReadUntilSeparator()
{
    SkipWhitespace();
    const int start = mPos;
    // Whitespace before the separator stays in the result: with a comma, "a b ,c" gives "a b " and
    // leaves the comma for SkipSeparator.
    while (Current() != '\0' && Current() != mSeparator)
        ++mPos;
    return std::string(mText + start, static_cast<size_t>(mPos - start));
}

int TextScanner::HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // ReadInt checks IsDigit first, so it does not mistake this 0 for a digit.
    return 0;
}

bool TextScanner::IsDigit(char c, int base)
{
    if (c >= '0' && c <= '9')
        return true;
    return base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

} // namespace Kova
