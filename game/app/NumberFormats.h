#pragma once
// Numbers as the screens show them (amounts of money and play times) and
// the frame lists of the customers' animations.

#include "OruLib/DualString.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Kova {

class ImageAnim;

/// The value's digits grouped by thousands; negative values get a "-".
/// With money the digits go into the money text of the string table (its
/// negative form for a value below 0).
DualString FormatMoney(int32_t value, bool money);
/// A time in hundredths of a second as "0:ss", "m:ss" or "h:mm:ss".
DualString FormatTime(int32_t hundredths);
/// An animation from "frame:duration" pieces separated by commas (a missing
/// number is 0). Each frame is moved by frameOffset and, unless that lands
/// on frame 0, by secondOffset as well.
std::unique_ptr<ImageAnim> ParseFrameSequence(std::string_view text, int frameOffset, int secondOffset);

} // namespace Kova
