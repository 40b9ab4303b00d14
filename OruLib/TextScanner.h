#pragma once

#include <string>

#include "OruLib/DualString.h"

namespace Kova {

// A cursor over a zero-terminated 8-bit text, for the game's small line-oriented
// readers: pulls integers, numbers and tokens out of a line. It neither copies
// nor owns the text, which must outlive the scanner. White space is space, tab,
// line feed, vertical tab, form feed and carriage return.
class TextScanner {
public:
    TextScanner(const char* text, char separator = ',');
    TextScanner(const std::string& text, char separator = ',');
    TextScanner(const DualString& text, char separator = ',');
    // A temporary would be gone before the first read.
    TextScanner(std::string&&, char = ',') = delete;
    TextScanner(DualString&&, char = ',') = delete;

    void SkipWhitespace();
    // Advances over non-white-space characters.
    void SkipWord();
    // Advances past the next '\n', or to the end.
    void SkipLine();
    // Advances over characters contained in set.
    void SkipChars(const char* set);
    // After white space, consumes the separator when it is next.
    void SkipSeparator();
    // Moves past the next whole word equal to word (followed by white space); false when none.
    bool FindKeyword(const char* word);
    // Optional '-', decimal or "0x" hexadecimal digits (wrapping in 32 bits);
    // with no digits the position stays and fallback is returned.
    int ReadInt(int fallback);
    int ReadIntAndSeparator(int fallback);
    // Digits and '.', with an optional leading '-'; fallback when none or unreadable.
    float ReadFloat(float fallback);
    float ReadFloatAndSeparator(float fallback);
    // Characters up to the first delimiter (not consumed) or the end; leading
    // delimiters are skipped when skipLeadingDelimiters is set, else white space.
    std::string ReadToken(const char* delimiters, bool skipLeadingDelimiters);
    // After white space, the characters up to the separator (not consumed) or the end.
    std::string ReadUntilSeparator();

    // '0'-'9' 0-9, 'a'-'f' and 'A'-'F' 10-15, anything else 0.
    static int HexDigitValue(char c);
    // A decimal digit, or for base 16 also a hexadecimal letter.
    static bool IsDigit(char c, int base);

    // Index of the next character.
    int GetPos() const { return mPos; }
    // True at the terminator.
    bool IsAtEnd() const { return mText[mPos] == '\0'; }

private:
    char Current() const { return mText[mPos]; }

    int mPos = 0;      // next character
    const char* mText; // not owned
    char mSeparator;   // consumed after a value by the ...AndSeparator reads
};

} // namespace Kova
