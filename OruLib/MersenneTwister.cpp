/*
 * Draws 31-bit numbers from a state of 624 words: Next tempers one word per call, and Regenerate
 * renews them all in place once mIndex has passed the last. Equal state and equal mIndex give
 * equal sequences. The nesting count kept by AllowRandomNumbers is separate and does not influence
 * drawing.
 */
#include "OruLib/MersenneTwister.h"

#include <atomic>
#include <cstring>

namespace Kova {

MersenneTwister::MersenneTwister()
{
    Seed(kDefaultSeed);
}

MersenneTwister::MersenneTwister(uint32_t seed)
{
    Seed(seed);
}

MersenneTwister::MersenneTwister(const std::string& savedState)
{
    SetState(savedState);
    // SetState leaves mIndex alone when the length fits, so it would be uninitialised here. Any
    // value from 624 up makes the first draw regenerate.
    mIndex = 625;
}

void MersenneTwister::Seed(uint32_t seed)
{
    mState[0] = seed == 0 ? kDefaultSeed : seed;
    for (uint32_t i = 1; i < 624; ++i)
        mState[i] = 1812433253u * (mState[i - 1] ^ (mState[i - 1] >> 30)) + i;
    mIndex = 624;
}

void MersenneTwister::SetState(const std::string& savedState)
{
    if (savedState.size() != static_cast<size_t>(kStateBytes)) {
        Seed(kDefaultSeed);
        return;
    }
    std::memcpy(mState, savedState.data(), sizeof mState);
}

std::string MersenneTwister::GetState() const
{
    return std::string(reinterpret_cast<const char*>(mState), sizeof mState);
}

void MersenneTwister::Regenerate()
{
    // The order must be ascending, as later words build on renewed ones: word 227 already uses the
    // new word 0, since (227 + 397) % 624 is 0.
    for (int i = 0; i < 624; ++i) {
        const uint32_t y = (mState[i] & 0x80000000u) | (mState[(i + 1) % 624] & 0x7fffffffu);
        mState[i] = mState[(i + 397) % 624] ^ (y >> 1) ^ ((y & 1) ? 0x9908b0dfu : 0u);
    }
    mIndex = 0;
}

uint32_t MersenneTwister::Next()
{
    if (mIndex >= 624)
        Regenerate();
    uint32_t y = mState[mIndex++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y & 0x7fffffffu;
}

uint32_t MersenneTwister::NextRange(uint32_t n)
{
    return Next() % (n == 0 ? 1 : n);
}

float MersenneTwister::NextFloat(float range)
{
    return static_cast<float>(range * (Next() / 2147483647.0));
}

MersenneTwister& GlobalRandom()
{
    static MersenneTwister generator;
    return generator;
}

namespace {

// Constructed at static initialisation, before main.
[[maybe_unused]] MersenneTwister& kGlobalReady = GlobalRandom();

} // namespace

std::atomic<int32_t> gRandomForbiddenDepth{0};

void AllowRandomNumbers(bool allow)
{
    if (!allow) {
        ++gRandomForbiddenDepth;
        return;
    }
    int32_t depth = gRandomForbiddenDepth.load();
    // A failed exchange reloads depth, so the test against 0 is repeated on the current value
    // before another try.
    while (depth > 0 && !gRandomForbiddenDepth.compare_exchange_weak(depth, depth - 1)) {
    }
}

} // namespace Kova
