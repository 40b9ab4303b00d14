#pragma once
// Joining two texts, used wherever the controls put a text together from pieces.

#include "OruLib/DualString.h"

namespace Kova {

/// A new text holding first followed by second; wide when either is wide.
inline DualString ConcatString(const DualString& first, const DualString& second)
{
    DualString joined = first;
    joined += second;
    return joined;
}

} // namespace Kova
