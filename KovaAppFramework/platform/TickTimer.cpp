/*
 * Measures milliseconds between two SDL tick readings; Stop freezes the value GetDuration then
 * returns.
 */
#include "KovaAppFramework/platform/TickTimer.h"

#include <SDL.h>

namespace Kova {

void TickTimer::Start()
{
    mRunning = true;
    mStart = SDL_GetTicks();
}

int TickTimer::Stop()
{
    if (!mRunning)
        return 0;
    // The unsigned subtraction stays right when the tick counter wraps past zero.
    mDuration = double(SDL_GetTicks() - mStart);
    mRunning = false;
    return int(mDuration);
}

double TickTimer::GetDuration()
{
    if (mRunning)
        mDuration = double(SDL_GetTicks() - mStart);
    return mDuration;
}

} // namespace Kova
