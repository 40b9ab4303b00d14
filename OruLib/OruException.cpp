/*
 * Formats a printf-style message and throws it as an OruException, so the call never returns.
 */
#include "OruLib/OruException.h"

#include <cstdarg>

#include "OruLib/TextUtil.h"

namespace Kova {

void ThrowOruException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    DualString message = FormatTextV(format, args);
    va_end(args);
    throw OruException(message);
}

} // namespace Kova
