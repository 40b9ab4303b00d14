#pragma once
// Small helpers shared by the game's screens: digit keys, wildcard
// matching, bit indices and angles.

#include <string>
#include <vector>

namespace Kova {

// '1'-'9' give 1-9, '0' 10, the shifted digit row '!'..')' 11-20; 0 for
// anything else or a number above maximum.
int DigitKeyToNumber(int character, int maximum);
// '*' matches any run (also empty); captures, when wanted, receive each
// star's text in order.
bool WildcardMatch(const std::string& text, const std::string& pattern, bool caseSensitive,
                   std::vector<std::string>* captures = nullptr);
// The template with \1, \2 ... replaced by the captures; empty when the text does not match.
std::string WildcardReplace(const std::string& text, const std::string& pattern, const std::string& replacement,
                            bool caseSensitive);
// The exponent of a power of two from 2 to 2^31; 0 for anything else.
int BitIndex(unsigned int value);
// The angle brought into (-pi, pi].
float WrapAngle(float radians);

} // namespace Kova
