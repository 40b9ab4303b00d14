// The smooth stretch's row kernels: every vector level against the scalar
// reference, and whole stretches giving the same cells at every level.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "KovaAppFramework/graphics/MemoryImage.h"
#include "KovaAppFramework/graphics/MemoryImageTransform.h"
#include "KovaAppFramework/graphics/StretchRows.h"
#include "tests/kova/platform/ForcedSimdLevel.h"

namespace Kova {
namespace {

using KovaTest::ForceSimdLevel;

std::vector<uint32_t> RandomWords(std::mt19937& random, size_t n)
{
    std::vector<uint32_t> words(n);
    for (auto& w : words)
        w = random();
    return words;
}

TEST(StretchRowsTest, VectorKernelsMatchTheScalarOnes)
{
    std::mt19937 random(11);
    const StretchRowKernels& scalar = StretchRowKernelsFor(SimdLevel::Scalar);
    for (int level = 1; level <= int(DetectedSimdLevel()); ++level) {
        SCOPED_TRACE(SimdLevelName(SimdLevel(level)));
        const StretchRowKernels& vector = StretchRowKernelsFor(SimdLevel(level));
        for (int n = 0; n <= 27; ++n) {
            // Weights up to the largest the kernels take, texels of a row
            // of n + 1 pixels.
            const std::vector<uint32_t> texels = RandomWords(random, size_t(n) + 1);
            for (int perCell = 1; perCell <= 3; ++perCell) {
                // Texels anywhere in the row, or neighbours (as a stretch
                // up reads them) up to the row's last texel.
                for (const bool neighbours : {false, true}) {
                    std::vector<SmoothTapPair> pairs(size_t(n * perCell));
                    for (auto& p : pairs) {
                        const bool small = random() % 4 != 0;
                        const uint32_t from = uint32_t(random() % (neighbours ? n : n + 1));
                        p = SmoothTapPair{from, neighbours ? from + 1 : uint32_t(random() % (n + 1)),
                                          uint32_t(small ? random() % 258 : random() % (kSmoothMaxWeight + 1)),
                                          uint32_t(small ? random() % 258 : random() % (kSmoothMaxWeight + 1))};
                    }
                    std::vector<uint32_t> a(size_t(n) * 4 + 1, 7u), b = a;
                    scalar.mAcross(a.data(), texels.data(), pairs.data(), n, perCell);
                    vector.mAcross(b.data(), texels.data(), pairs.data(), n, perCell);
                    EXPECT_EQ(a, b) << n << " cells, " << perCell << " pairs each"
                                    << (neighbours ? " of neighbours" : "");
                    if (neighbours && perCell == 1) {
                        std::vector<uint32_t> c(a.size(), 7u);
                        vector.mAcrossNeighbours(c.data(), texels.data(), pairs.data(), n);
                        EXPECT_EQ(a, c) << n << " cells of neighbours";
                    }
                }
            }
            // Blends of cells onto pixels of every alpha: sums up to the
            // filter's largest, around the 0xF9FFFF alpha step, and past
            // 24 bits; alpha 0 cells leave the pixel.
            {
                std::vector<uint32_t> cells(size_t(n) * 4);
                for (auto& c : cells) {
                    const uint32_t pick = random() % 5;
                    c = pick == 0   ? 0xF9FFFFu + random() % 3 - 1
                        : pick == 1 ? random() % 0x10000u
                        : pick == 2 ? random()
                                    : random() % 0x1000000u;
                }
                std::vector<uint32_t> a = RandomWords(random, size_t(n) + 1), b = a;
                scalar.mBlendCells(a.data() + 1, cells.data(), n);
                vector.mBlendCells(b.data() + 1, cells.data(), n);
                EXPECT_EQ(a, b) << n << " blended cells";
            }
            // Sums of any size, weights below and above 16 bits.
            const std::vector<uint32_t> from = RandomWords(random, size_t(n) + 1);
            for (const uint32_t weight : {0u, 1u, 256u, 257u, 0xFFFFu, 0x10000u, 0x123456u}) {
                for (auto kernel : {&StretchRowKernels::mScaleRow, &StretchRowKernels::mAddRow}) {
                    std::vector<uint32_t> a = RandomWords(random, size_t(n) + 1), b = a;
                    (scalar.*kernel)(a.data() + 1, from.data() + 1, n, weight);
                    (vector.*kernel)(b.data() + 1, from.data() + 1, n, weight);
                    EXPECT_EQ(a, b) << n << " weight " << weight;
                }
                // The two-row mix, with the other weight small or as large.
                const std::vector<uint32_t> second = RandomWords(random, size_t(n) + 1);
                for (const uint32_t other : {1u, weight, 0x10000u}) {
                    std::vector<uint32_t> a = RandomWords(random, size_t(n) + 1), b = a;
                    scalar.mMixRows(a.data() + 1, from.data() + 1, weight, second.data() + 1, other, n);
                    vector.mMixRows(b.data() + 1, from.data() + 1, weight, second.data() + 1, other, n);
                    EXPECT_EQ(a, b) << n << " weights " << weight << ", " << other;
                    // Mixed and blended in one pass onto pixels of every alpha.
                    std::vector<uint32_t> pa = RandomWords(random, size_t(n) + 1), pb = pa;
                    const std::vector<uint32_t> cellsA = RandomWords(random, size_t(n) * 4 + 4);
                    const std::vector<uint32_t> cellsB = RandomWords(random, size_t(n) * 4 + 4);
                    scalar.mBlendMix(pa.data() + 1, cellsA.data() + 4, weight, cellsB.data() + 4, other, n);
                    vector.mBlendMix(pb.data() + 1, cellsA.data() + 4, weight, cellsB.data() + 4, other, n);
                    EXPECT_EQ(pa, pb) << n << " blended, weights " << weight << ", " << other;
                }
            }
        }
    }
}

// All the cells of one smooth stretch at the active level.
std::vector<uint32_t> SmoothCells(MemoryImage& src, int destW, int destH, const DRect& part)
{
    std::vector<uint32_t> cells(size_t(destW) * size_t(destH) * 4, 0xDEADBEEFu);
    StretchSmoothRows(src, destW, destH, part, [&](int i, const uint32_t* row) {
        std::copy(row, row + size_t(destW) * 4, cells.begin() + std::ptrdiff_t(i) * destW * 4);
    });
    return cells;
}

// A row of three texels stretched up to five cells, worked out by hand:
// each cell weighs two neighbouring texels (out of 257) and the one row
// weighs 256; a cell whose sample falls left of the first texel or on the
// last reads that texel at the whole weight.
TEST(StretchRowsTest, SmoothStretchUpWeighsNeighbouringTexels)
{
    const uint32_t texels[3] = {0x01020304u, 0x10203040u, 0x7F8090A0u};
    MemoryImage row;
    auto bits = std::make_unique<uint32_t[]>(3 + 1); // and the guard word
    std::copy(texels, texels + 3, bits.get());
    row.SetBits(std::move(bits), 3, 1);
    struct Tap {
        int mFrom;
        uint32_t mWeight;
    };
    struct Case {
        double mStart;
        Tap mCells[5][2];
    } cases[] = {
        {0, {{{0, 257}, {1, 0}}, {{0, 128}, {1, 129}}, {{1, 257}, {2, 0}}, {{1, 128}, {2, 129}}, {{2, 257}, {2, 0}}}},
        {-0.5,
         {{{0, 128}, {0, 129}}, {{0, 257}, {1, 0}}, {{0, 128}, {1, 129}}, {{1, 257}, {2, 0}}, {{1, 128}, {2, 129}}}},
    };
    const SimdLevel before = ActiveSimdLevel();
    for (const Case& c : cases) {
        std::vector<uint32_t> expected;
        for (const auto& cell : c.mCells)
            for (int channel = 0; channel < 4; ++channel) {
                const auto byte = [&](const Tap& t) { return (texels[t.mFrom] >> (8 * channel)) & 0xFF; };
                expected.push_back((byte(cell[0]) * cell[0].mWeight + byte(cell[1]) * cell[1].mWeight) * 256);
            }
        for (int level = 0; level <= int(DetectedSimdLevel()); ++level) {
            ForceSimdLevel(SimdLevel(level));
            EXPECT_EQ(SmoothCells(row, 5, 1, DRect{c.mStart, 0, 3, 1}), expected)
                << "from " << c.mStart << " at " << SimdLevelName(SimdLevel(level));
        }
    }
    ForceSimdLevel(before);
}

TEST(StretchRowsTest, SmoothStretchGivesTheSameCellsAtEveryLevel)
{
    // The same pixels as 32-bit words and through a palette (40 colours).
    std::mt19937 random(5);
    const std::vector<uint32_t> colours = RandomWords(random, 40);
    MemoryImage plain, palette;
    for (MemoryImage* image : {&plain, &palette}) {
        std::mt19937 pick(9);
        auto bits = std::make_unique<uint32_t[]>(23 * 17 + 1); // and the guard word
        for (int i = 0; i < 23 * 17; ++i)
            bits[size_t(i)] = colours[pick() % colours.size()];
        image->SetBits(std::move(bits), 23, 17);
    }
    ASSERT_TRUE(palette.ConvertToPalette());
    ASSERT_NE(palette.mColorIndices, nullptr);
    struct Case {
        int destW, destH;
        DRect part;
    };
    // Up, down, mixed, one to one, one pixel, parts off the pixel grid and
    // reaching past the source's edges.
    const Case cases[] = {
        {46, 34, DRect{0, 0, 23, 17}},   {7, 5, DRect{0, 0, 23, 17}},       {50, 4, DRect{0, 0, 23, 17}},
        {23, 17, DRect{0, 0, 23, 17}},   {1, 1, DRect{0, 0, 23, 17}},       {31, 9, DRect{2.5, 1.25, 9.75, 13.5}},
        {5, 40, DRect{3.3, 0, 17, 6.6}}, {12, 12, DRect{-1.5, -2, 26, 20}},
    };
    const SimdLevel before = ActiveSimdLevel();
    for (const Case& c : cases) {
        ForceSimdLevel(SimdLevel::Scalar);
        const std::vector<uint32_t> reference = SmoothCells(plain, c.destW, c.destH, c.part);
        for (int level = 0; level <= int(DetectedSimdLevel()); ++level) {
            ForceSimdLevel(SimdLevel(level));
            for (MemoryImage* image : {&plain, &palette})
                EXPECT_EQ(SmoothCells(*image, c.destW, c.destH, c.part), reference)
                    << c.destW << "x" << c.destH << " at " << SimdLevelName(SimdLevel(level))
                    << (image == &palette ? " through the palette" : "");
        }
    }
    ForceSimdLevel(before);
}

} // namespace
} // namespace Kova
