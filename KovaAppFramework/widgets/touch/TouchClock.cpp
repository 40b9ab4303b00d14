#include "KovaAppFramework/widgets/touch/TouchClock.h"

#include "OruLib/TextUtil.h"

namespace Kova {

namespace {
TouchClockFn gTouchClock = nullptr;
} // namespace

uint32_t TouchClockNow()
{
    return gTouchClock ? gTouchClock() : TickCount();
}

void SetTouchClock(TouchClockFn clock)
{
    gTouchClock = clock;
}

} // namespace Kova
