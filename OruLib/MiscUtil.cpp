/*
 * Collects independent helpers that share no state. The wildcard functions build on each other:
 * WildcardMatch settles simple patterns by direct comparison and passes the others to the
 * backtracking MatchFrom, and WildcardReplace puts the captures of a match into a template.
 */
#include "OruLib/MiscUtil.h"

#include <cstring>

namespace Kova {

namespace {

// Folds ASCII letters only; other bytes compare exactly, whatever the locale.
char Fold(char c, bool caseSensitive)
{
    return (!caseSensitive && c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool Same(char a, char b, bool caseSensitive)
{
    return Fold(a, caseSensitive) == Fold(b, caseSensitive);
}

// The caller must make sure that text holds part.size() characters from at onwards; there is no
// length check here.
bool SameRange(const std::string& text, size_t at, const std::string& part, bool caseSensitive)
{
    for (size_t i = 0; i < part.size(); ++i)
        if (!Same(text[at + i], part[i], caseSensitive))
            return false;
    return true;
}

// Matches text[t..] against pattern[p..]; each star takes the shortest run that lets the rest match.
bool MatchFrom(const std::string& text, size_t t, const std::string& pattern, size_t p, bool caseSensitive,
               std::vector<std::string>* captures)
{
    while (p < pattern.size() && pattern[p] != '*') {
        if (t >= text.size() || !Same(text[t], pattern[p], caseSensitive))
            return false;
        ++t;
        ++p;
    }
    if (p == pattern.size())
        return t == text.size();
    if (p + 1 == pattern.size()) {
        if (captures)
            captures->push_back(text.substr(t));
        return true;
    }
    // Captures below mark belong to earlier stars and must survive; those above it come from a
    // failed try and are dropped before the next.
    const size_t mark = captures ? captures->size() : 0;
    // Text "abcb" against "*b" tries the runs "", "a" and "ab" in vain. The run "abc" leaves the
    // final b to match and becomes the capture. Going up to text.size() itself allows a star to
    // take all that is left.
    for (size_t run = t; run <= text.size(); ++run) {
        if (captures) {
            captures->resize(mark);
            captures->push_back(text.substr(t, run - t));
        }
        if (MatchFrom(text, run, pattern, p + 1, caseSensitive, captures))
            return true;
    }
    if (captures)
        captures->resize(mark);
    return false;
}

} // namespace

int DigitKeyToNumber(int character, int maximum)
{
    static const char kShifted[] = "!@#$%^&*()";
    int number = 0;
    if (character >= 'A' && character <= 'Z')
        character += 'a' - 'A';
    // '#' sits at index 2 of kShifted and gives 13. The test for a character above 0 is needed
    // because strchr also finds the terminating zero.
    if (character >= '1' && character <= '9')
        number = character - '0';
    else if (character == '0')
        number = 10;
    else if (character > 0 && character < 128 && std::strchr(kShifted, character))
        number = int(std::strchr(kShifted, character) - kShifted) + 11;
    return number > maximum ? 0 : number;
}

bool WildcardMatch(const std::string& text, const std::string& pattern, bool caseSensitive,
                   std::vector<std::string>* captures)
{
    if (captures)
        captures->clear();
    const size_t star = pattern.find('*');
    if (star == std::string::npos)
        return text.size() == pattern.size() && SameRange(text, 0, pattern, caseSensitive);
    if (!captures && pattern.find('*', star + 1) == std::string::npos) {
        const std::string head = pattern.substr(0, star), tail = pattern.substr(star + 1);
        // The length test comes first: it stops head and tail from sharing characters ("aba" fails
        // "ab*ba", 3 being less than 4) and keeps the subtraction below from wrapping.
        return text.size() >= pattern.size() - 1 && SameRange(text, 0, head, caseSensitive) &&
               SameRange(text, text.size() - tail.size(), tail, caseSensitive);
    }
    return MatchFrom(text, 0, pattern, 0, caseSensitive, captures);
}

std::string WildcardReplace(const std::string& text, const std::string& pattern, const std::string& replacement,
                            bool caseSensitive)
{
    std::vector<std::string> captures;
    if (!WildcardMatch(text, pattern, caseSensitive, &captures))
        return std::string();
    std::string result;
    for (size_t i = 0; i < replacement.size(); ++i) {
        // A backslash that ends the template is copied as it is, having no character after it.
        if (replacement[i] != '\\' || i + 1 == replacement.size()) {
            result += replacement[i];
            continue;
        }
        const char c = replacement[++i];
        const int index = c - '1';
        // With the single capture "x", \1 gives x, while \2 has no capture and gives a plain 2
        // without its backslash.
        if (index >= 0 && size_t(index) < captures.size())
            result += captures[size_t(index)];
        else
            result += c;
    }
    return result;
}

int BitIndex(unsigned int value)
{
    // Clearing the lowest set bit leaves 0 only for a power of two. The value 1 returns 0 as well,
    // so callers cannot tell it from a failure.
    if (value < 2 || (value & (value - 1)) != 0)
        return 0;
    int index = 0;
    while (value > 1) {
        value >>= 1;
        ++index;
    }
    return index;
}

float WrapAngle(float radians)
{
    // Equality is included here but not below, so -pi turns into pi and stays there.
    while (radians <= -3.1415927f)
        radians += 6.2831855f;
    while (radians > 3.1415927f)
        radians -= 6.2831855f;
    return radians;
}

} // namespace Kova
