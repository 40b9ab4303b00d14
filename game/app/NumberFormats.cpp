#include "game/app/NumberFormats.h"

#include "game/resources/StringIds.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "OruLib/TextUtil.h"

#include <cstdio>

namespace Kova {

DualString FormatMoney(int32_t value, bool money)
{
    // The magnitude in 64 bits: negating the smallest int would overflow.
    int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
    DualString digits = FormatThousands64(magnitude);
    if (money)
        return GameStrings::Format(value >= 0 ? StringId::kMoney : StringId::kMoneyNegative, digits);
    if (value >= 0)
        return digits;
    DualString text("-");
    text += digits;
    return text;
}

DualString FormatTime(int32_t hundredths)
{
    int32_t s = hundredths / 100;
    int32_t m = hundredths / 6000;
    int32_t h = hundredths / 360000;
    char text[48];
    if (hundredths <= 5999)
        std::snprintf(text, sizeof(text), "0:%02d", s);
    else if (hundredths <= 359999)
        std::snprintf(text, sizeof(text), "%d:%02d", m, s % 60);
    else
        std::snprintf(text, sizeof(text), "%d:%02d:%02d", h, m % 60, s % 60);
    return DualString(text);
}

} // namespace Kova
