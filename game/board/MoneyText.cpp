#include "game/board/MoneyText.h"

#include "game/resources/StringIds.h"
#include "KovaAppFramework/resources/GameStrings.h"
#include "OruLib/TextUtil.h"

#include <cstdint>

namespace Kova {

DualString FormatMoney(int value, bool asMoney)
{
    // Negated in 64 bits so that the most negative value keeps its digits.
    const int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
    const DualString digits =
        FormatThousands(magnitude > INT32_MAX ? INT32_MAX : static_cast<int32_t>(magnitude));
    if (asMoney)
        return GameStrings::Format(value < 0 ? StringId::kMoneyNegative : StringId::kMoney, digits);
    if (value >= 0)
        return digits;
    DualString text("-");
    text += digits;
    return text;
}

} // namespace Kova
