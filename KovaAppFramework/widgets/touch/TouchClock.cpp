/*
 * Looks up gTouchClock on each call, so a replacement takes effect at once.
 */
#include "KovaAppFramework/widgets/touch/TouchClock.h"

#include "OruLib/TextUtil.h"

namespace Kova {

TouchClockFn gTouchClock = nullptr;

uint32_t TouchClockNow()
{
    return gTouchClock ? gTouchClock() : TickCount();
}

} // namespace Kova
