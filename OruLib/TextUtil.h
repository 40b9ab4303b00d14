#pragma once

#include <cstdarg>
#include <cstdint>
#include <map>
#include <string>

#include "OruLib/DualString.h"

namespace Kova {

// Case changes and white space follow the default POSIX locale: only the ASCII
// letters change case, and characters from 128 up are never white space.

// Copies with each byte's ASCII letters upper- / lower-cased.
std::string ToUpperText(const std::string& text);
std::string ToLowerText(const std::string& text);
// Copies of the same width, converted as DualString::ToUpper / ToLower.
DualString ToUpperText(const DualString& text);
DualString ToLowerText(const DualString& text);
// Copies without leading and trailing white space.
std::string TrimText(const std::string& text);
DualString TrimText(const DualString& text);
// strcmp without case: the difference of the lower-cased bytes where they stop.
int CompareNoCase(const char* a, const char* b);
// True when the first maxLength bytes match without case, or the prefix ends first.
bool StartsWithNoCase(const char* text, const char* prefix, int32_t maxLength = 10000000);
// Index of the first case-insensitive occurrence of needle in text, or -1.
int32_t FindNoCase(const char* text, const char* needle);

// Optional "-", then decimal digits or "0x" hexadecimal; 32-bit wrap-around.
// On failure the value is 0 and the result false.
[[nodiscard]] bool ParseIntText(const std::string& text, int32_t& value);
[[nodiscard]] bool ParseIntText(const DualString& text, int32_t& value);
// Optional "-", digits, optionally "." and more digits.
[[nodiscard]] bool ParseDoubleText(const std::string& text, double& value);
[[nodiscard]] bool ParseDoubleText(const DualString& text, double& value);
// true/yes/on, false/no/off (any case), else an integer: nonzero is true.
[[nodiscard]] bool ParseBoolText(const std::string& text, bool& value);
[[nodiscard]] bool ParseBoolText(const DualString& text, bool& value);

// printf-style formatting into an 8-bit DualString.
DualString FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
DualString FormatTextV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
// The same as a byte string.
std::string FormatNarrow(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatNarrowV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
DualString IntToText(int32_t value);
DualString UIntToText(uint32_t value);

// The thousands separator of FormatThousands; 0 means none. The game sets it once at start-up.
extern uint16_t gThousandsSeparator;
// Decimal digits with the separator between groups of three; negative values give "".
DualString FormatThousands(int32_t value);
// FormatThousands over 64 bits (the magnitude of every 32-bit value fits).
DualString FormatThousands64(int64_t value);
std::string FormatThousandsNarrow(int32_t value);

// Replaces every "%name%" by the variable's value ("" when unknown). Each
// inserted value is taken as it is: its own "%" signs are not expanded again.
std::string SubstituteVars(const std::string& text, const std::map<std::string, std::string>& variables);

// Escapes newline, runs of spaces, quotes, ampersand and angle brackets.
DualString XmlEscape(const DualString& text);
// Replaces the data files' entities in place.
void XmlUnescape(DualString& text);
// Space to "+"; tab, LF, CR, "%", "&", "+" and "?" to "%XX"; everything else copied.
std::string FormEncode(const std::string& text);
// Decoded from UTF-8 (a leading byte-order mark dropped; stops at the first invalid sequence).
DualString Utf8ToText(const char* text);

// The next 31-bit value of the global generator.
uint32_t RandomNext();
// Next value modulo n.
uint32_t RandomRange(uint32_t n);
// range x (next value / 2147483647.0).
float RandomFloat(float range);
// Re-seeds the global generator; 0 means 4357.
void RandomSeed(uint32_t seed);

// Seconds since 1970.
int64_t CurrentTime();
// Milliseconds of the program's monotonic tick clock (the application's loop timing and demos).
uint32_t AppTickCount();
// The same clock, for everything else.
uint32_t TickCount();
// Sleeps ms milliseconds.
void SleepMs(uint32_t ms);

} // namespace Kova
