// Reading the Challenge difficulty text. Numbers must be the whole rest of
// their item, so "w12x" is refused rather than read as 12, and the patience
// factor is checked before it is stored.

#include "game/board/ChallengeSettings.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace Kova {

namespace {

constexpr const char* kTokenDelimiters = " \t\n,";

// strtol and strtof skip leading white space, which an item may not hold.
bool StartsAsNumber(const std::string& digits)
{
    return !digits.empty() && !std::isspace(static_cast<unsigned char>(digits[0]));
}

bool ParseWholeInt(const std::string& digits, int lo, int hi, int* out)
{
    if (!StartsAsNumber(digits))
        return false;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(digits.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < lo || value > hi)
        return false;
    *out = static_cast<int>(value);
    return true;
}

bool ParseWholePositiveFloat(const std::string& digits, float* out)
{
    if (!StartsAsNumber(digits))
        return false;
    char* end = nullptr;
    const float value = std::strtof(digits.c_str(), &end);
    if (*end != '\0' || !std::isfinite(value) || !(value > 0.0f))
        return false;
    *out = value;
    return true;
}

bool ApplyItem(const std::string& item, ChallengeValues& values)
{
    if (item.empty())
        return false;
    const std::string number = item.substr(1);
    switch (item[0]) {
    case 'w': return ParseWholeInt(number, 1, 3000, &values.mSeatDelay);
    case 's': return ParseWholeInt(number, 1, 4, &values.mSlots);
    case 'p': return ParseWholePositiveFloat(number, &values.mSpeedFactor);
    default: return false;
    }
}

// Applies one token's items in order; false with the rest from the bad item.
bool ApplyToken(const std::string& token, ChallengeValues& values, std::string* badRest)
{
    size_t start = 0;
    for (;;) {
        const size_t colon = token.find(':', start);
        const std::string item = token.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (!ApplyItem(item, values)) {
            if (badRest)
                *badRest = token.substr(start);
            return false;
        }
        if (colon == std::string::npos)
            return true;
        start = colon + 1;
    }
}

} // namespace

bool ApplyChallengeText(const std::string& text, int round, ChallengeValues& values, std::string* badRest)
{
    size_t pos = text.find_first_not_of(kTokenDelimiters);
    for (int index = 0; pos != std::string::npos && index <= round; ++index) {
        const size_t end = text.find_first_of(kTokenDelimiters, pos);
        const std::string token = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (!ApplyToken(token, values, badRest))
            return false;
        pos = end == std::string::npos ? end : text.find_first_not_of(kTokenDelimiters, end);
    }
    return true;
}

} // namespace Kova
