#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace Kova {

// MT19937 with its outputs' top bit cleared (31-bit results). A single seed
// reproduces a whole run, so recorded demos and seeded levels replay alike;
// seed 0 stands for the default seed 4357.
class MersenneTwister {
public:
    static constexpr uint32_t kDefaultSeed = 4357;
    static constexpr int32_t kStateBytes = 624 * 4;

    // Seeded with 4357.
    MersenneTwister();
    explicit MersenneTwister(uint32_t seed);
    // From a saved state of exactly 2496 bytes (else seed 4357); regenerates before the first draw.
    explicit MersenneTwister(const std::string& savedState);

    // Re-seeds; 0 means 4357.
    void Seed(uint32_t seed);
    // Copies a 2496-byte state (keeping the draw position); any other length re-seeds with 4357.
    void SetState(const std::string& savedState);
    // The 624 state words as 2496 bytes, native byte order.
    std::string GetState() const;
    // Next value in 0 .. 2^31 - 1.
    uint32_t Next();
    // Next value modulo n (n >= 1; 0 is taken as 1).
    uint32_t NextRange(uint32_t n);
    // range x (Next / 2147483647.0), in 0 .. range inclusive.
    float NextFloat(float range);

private:
    void Regenerate();

    uint32_t mState[624];
    int32_t mIndex; // next word to temper; 624 or more regenerates first
};

// The global generator behind the random functions, seeded with 4357 before main.
MersenneTwister& GlobalRandom();

// Opens (false) or closes (true) a section in which no random number should be
// drawn. Sections nest; nothing consults the count.
void AllowRandomNumbers(bool allow);
// The current nesting of such sections (never below 0).
extern std::atomic<int32_t> gRandomForbiddenDepth;

} // namespace Kova
