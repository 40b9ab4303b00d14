#pragma once
// Numbers as the screens show them: amounts of money and play times.

#include "OruLib/DualString.h"

#include <cstdint>

namespace Kova {

/// The value's digits grouped by thousands; negative values get a "-".
/// With money the digits go into the money text of the string table (its
/// negative form for a value below 0).
DualString FormatMoney(int32_t value, bool money);
/// A time in hundredths of a second as "0:ss", "m:ss" or "h:mm:ss".
DualString FormatTime(int32_t hundredths);

} // namespace Kova
