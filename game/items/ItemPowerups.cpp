// Item ticks, blinking and power-up timers.

#include "game/items/Item.h"

#include <algorithm>

namespace Kova {

void Item::Update()
{
    ++mTickCounter;
    if (mBubbles)
        mBubbles->Update();
    if (mIsPart)
        return; // parts neither blink nor run down their timers: their dish does
    if (mBlinkCounter > 0)
    {
        --mBlinkCounter;
        // Lit in alternate spans of 20 ticks: on at 59 to 40, off at 39 to 20, on again at 19 to
        // 1. Zero is tested apart because 0 / 20 is even and would leave the highlight on.
        mHighlighted = mBlinkCounter != 0 && (mBlinkCounter / 20) % 2 == 0;
    }
    if (mPowerupCount <= 0)
        return;
    if (mIconBlink != 0)
        --mIconBlink;
    for (int32_t& timer : mPowerupTimers)
    {
        if (timer <= 0)
            continue;
        // An ended power-up loses its icon, and a cached outline may have been drawn with that
        // icon, so it is dropped.
        if (--timer == 0)
        {
            --mPowerupCount;
            ClearCachedImage();
        }
    }
}

// mPowerupCount has to equal the number of timers above 0, so a kind is counted only when its
// timer starts.
void Item::AddPowerup(int kind, int ticks)
{
    if (ticks <= 0 || kind < 0 || kind >= POWERUP_KIND_COUNT)
        return;
    int32_t& timer = mPowerupTimers[size_t(kind)];
    if (timer <= 0)
    {
        timer = ticks;
        ++mPowerupCount;
        ClearCachedImage();
        return;
    }
    // Times are not added up: with 500 ticks left, 300 new ones leave it at 500.
    timer = std::max(timer, int32_t(ticks));
}

void Item::ClearPowerup(int kind)
{
    if (kind < 0 || kind >= POWERUP_KIND_COUNT)
        return;
    int32_t& timer = mPowerupTimers[size_t(kind)];
    if (timer <= 0)
        return;
    timer = 0;
    --mPowerupCount;
    ClearCachedImage();
}

void Item::ClearPowerups()
{
    mPowerupTimers.fill(0);
    mPowerupCount = 0;
    mIconBlink = 0;
}

// Only kinds running here take the other's time, and one that has ended there ends here too:
// timers 100, 50, 0 against 80, 0, 200 become 80, 0, 0, one power-up.
void Item::CopyPowerupTimers(const Item& other)
{
    if (mPowerupCount <= 0)
        return;
    mPowerupCount = 0;
    for (size_t k = 0; k < mPowerupTimers.size(); ++k)
    {
        if (mPowerupTimers[k] <= 0)
            continue;
        mPowerupTimers[k] = other.mPowerupTimers[k];
        if (mPowerupTimers[k] > 0)
            ++mPowerupCount;
    }
}

void Item::AddPowerupsFrom(const Item& other)
{
    if (other.mPowerupCount <= 0)
        return;
    for (int k = 0; k < POWERUP_KIND_COUNT; ++k)
        if (other.mPowerupTimers[size_t(k)] > 0)
            AddPowerup(k, other.mPowerupTimers[size_t(k)]);
    mIconBlink = 0;
}

// The timers and their count are copied together so that they keep agreeing. The tick counter, the
// blink counter and the highlight flags are not copied.
void Item::CopyStateFrom(const Item& source, Item& target)
{
    target.SetDisplayType(source.mDisplayType);
    target.InitEffects();
    target.mX = source.mX;
    target.mY = source.mY;
    target.mVelX = source.mVelX;
    target.mVelY = source.mVelY;
    target.mOwnerTag = source.mOwnerTag;
    target.mSecondary = source.mSecondary;
    target.mPowerupCount = source.mPowerupCount;
    target.mIconBlink = source.mIconBlink;
    target.mPowerupTimers = source.mPowerupTimers;
    target.mAngerDecMult = source.mAngerDecMult;
    target.mIsPart = source.mIsPart;
}

} // namespace Kova
