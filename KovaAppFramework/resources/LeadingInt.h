#pragma once

#include <algorithm>
#include <cstdint>

namespace Kova {

// atoi's reading (leading blanks, a sign, then digits; anything else ends it,
// no digits give 0) without its undefined overflow: values saturate at the
// int range. The string tables and the manifest's comma lists read numbers
// this way. Null gives 0.
inline int32_t LeadingInt(const char* text)
{
    if (!text)
        return 0;
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = std::min<int64_t>(value * 10 + (*text - '0'), int64_t{INT32_MAX} + 1);
    value = negative ? -value : std::min<int64_t>(value, INT32_MAX);
    return static_cast<int32_t>(value);
}

} // namespace Kova
