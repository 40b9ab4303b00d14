#pragma once
// Money amounts as the play shows them.

#include "OruLib/DualString.h"

namespace Kova {

/// The value with thousands separators; asMoney uses the string table's money
/// formats (string 6 for values >= 0, string 7 with the digits of -value for
/// negative ones); otherwise a negative value gets a leading "-".
DualString FormatMoney(int value, bool asMoney);

} // namespace Kova
