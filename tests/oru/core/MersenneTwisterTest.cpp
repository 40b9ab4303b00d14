/*
 * Compares the generator draw by draw with std::mt19937, whose output is masked to 31 bits because
 * Next clears the top bit. The other tests cover saved states, the derived range and float draws,
 * and the global functions with their shared counter. Two generators agree only while both make
 * the same draws in the same order, so an extra draw on one side breaks every later comparison.
 */
#include "OruLib/MersenneTwister.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "OruLib/TextUtil.h"

using Kova::MersenneTwister;

namespace {

// More than one regeneration of the 624 words.
constexpr int kDraws = 1500;

} // namespace

TEST(MersenneTwister, MatchesStandardOutputWithTopBitCleared)
{
    for (uint32_t seed : {5489u, 4357u, 1u, 0xFFFFFFFFu}) {
        std::mt19937 reference(seed);
        MersenneTwister generator(seed);
        for (int i = 0; i < kDraws; ++i)
            ASSERT_EQ(generator.Next(), reference() & 0x7FFFFFFFu) << "seed " << seed << " draw " << i;
    }
}

TEST(MersenneTwister, SeedZeroAndDefaultMeanFourThreeFiveSeven)
{
    // Seed 0 is replaced by 4357; it does not give the sequence that std::mt19937 makes from 0.
    MersenneTwister zero(0u);
    MersenneTwister byDefault;
    std::mt19937 reference(4357);
    for (int i = 0; i < kDraws; ++i) {
        // One reference draw serves both generators, which keeps all three in step.
        const uint32_t expected = reference() & 0x7FFFFFFFu;
        ASSERT_EQ(zero.Next(), expected);
        ASSERT_EQ(byDefault.Next(), expected);
    }
}

TEST(MersenneTwister, SavedState)
{
    // The state is taken before any draw, while its first word is still the seed. Its size is 624
    // words of 4 bytes, 2496 in all.
    MersenneTwister seeded(5489u);
    const std::string state = seeded.GetState();
    ASSERT_EQ(state.size(), 2496u);
    uint32_t firstWord;
    std::memcpy(&firstWord, state.data(), 4);
    EXPECT_EQ(firstWord, 5489u);

    // Restoring through the constructor regenerates before the first draw.
    MersenneTwister restored(state);
    std::mt19937 reference(5489);
    for (int i = 0; i < 700; ++i)
        ASSERT_EQ(restored.Next(), reference() & 0x7FFFFFFFu);

    // 100 bytes can't be a state, so the generator behaves as if built without arguments.
    MersenneTwister badLength(std::string(100, 'x'));
    MersenneTwister byDefault;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(badLength.Next(), byDefault.Next());
}

TEST(MersenneTwister, SetStateKeepsDrawPosition)
{
    MersenneTwister original(77u);
    for (int i = 0; i < 10; ++i)
        original.Next();
    // A state of 2496 bytes has room for the 624 words but not for the draw position, which
    // SetState leaves as it was. The copy must therefore have made the same ten draws first.
    MersenneTwister copy(5u);
    for (int i = 0; i < 10; ++i)
        copy.Next();
    copy.SetState(original.GetState());
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(copy.Next(), original.Next());
}

TEST(MersenneTwister, RangeAndFloat)
{
    MersenneTwister generator(123u);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_LT(generator.NextRange(7), 7u);
        const float f = generator.NextFloat(1.0f);
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_EQ(generator.NextRange(0), 0u); // no division by zero
}

TEST(MersenneTwister, GlobalFunctions)
{
    // Restarts the global generator on the default sequence, so a default-built one can predict
    // its draws.
    Kova::RandomSeed(0);
    MersenneTwister reference;
    EXPECT_EQ(Kova::RandomNext(), reference.Next());
    EXPECT_EQ(Kova::RandomRange(10), reference.NextRange(10));
    EXPECT_EQ(Kova::RandomFloat(2.0f), reference.NextFloat(2.0f));

    const int32_t depth = Kova::gRandomForbiddenDepth.load();
    // Each false adds one level and each true removes one. From a depth of 0 the count goes 1, 2,
    // 1, 0, and the third true leaves it at 0.
    Kova::AllowRandomNumbers(false);
    Kova::AllowRandomNumbers(false);
    EXPECT_EQ(Kova::gRandomForbiddenDepth.load(), depth + 2);
    Kova::AllowRandomNumbers(true);
    Kova::AllowRandomNumbers(true);
    Kova::AllowRandomNumbers(true); // never below 0
    EXPECT_EQ(Kova::gRandomForbiddenDepth.load(), 0);
}
