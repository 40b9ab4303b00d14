// The rotated blit's row kernels: every vector level against the scalar
// reference, on texels and destination pixels of every kind of alpha.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "KovaAppFramework/graphics/RotateRows.h"

namespace Kova {
namespace {

// A word whose alpha is 0, 255 or anything, the colour random.
uint32_t RandomPixel(std::mt19937& random)
{
    const uint32_t alpha[] = {0u, 255u, static_cast<uint32_t>(random() & 0xFF)};
    return (alpha[random() % 3] << 24) | (random() & 0xFFFFFF);
}

TEST(RotateRowsTest, VectorKernelsMatchTheScalarOne)
{
    constexpr int kW = 40, kH = 30;
    std::mt19937 random(17);
    std::vector<uint32_t> texels(size_t(kW) * kH);
    for (auto& t : texels)
        t = RandomPixel(random);
    const RotateRowKernels& scalar = RotateRowKernelsFor(SimdLevel::Scalar);
    for (int level = 1; level <= int(DetectedSimdLevel()); ++level) {
        SCOPED_TRACE(SimdLevelName(SimdLevel(level)));
        const RotateRowKernels& vector = RotateRowKernelsFor(SimdLevel(level));
        for (int trial = 0; trial < 400; ++trial) {
            // A walk from inside the source rectangle (corner (3, 2), 30 x 25
            // texels) that stops before a neighbourhood would leave it.
            const int64_t lo = 0, uHi = (int64_t(29) << 16) - 1, vHi = (int64_t(24) << 16) - 1;
            const int64_t u = int64_t(random() % uint32_t(uHi)), v = int64_t(random() % uint32_t(vHi));
            const int64_t du = int64_t(random() % 196608) - 98304, dv = int64_t(random() % 196608) - 98304;
            int count = 0;
            while (count < 23 && u + count * du >= lo && u + count * du <= uHi && v + count * dv >= lo &&
                   v + count * dv <= vHi)
                ++count;
            std::vector<uint32_t> a(size_t(count) + 2);
            for (auto& p : a)
                p = RandomPixel(random);
            std::vector<uint32_t> b = a;
            scalar.mWhiteOver(RotatedRow{a.data() + 1, texels.data(), size_t(kW), 3, 2, u, v, du, dv, count});
            vector.mWhiteOver(RotatedRow{b.data() + 1, texels.data(), size_t(kW), 3, 2, u, v, du, dv, count});
            EXPECT_EQ(a, b) << count << " pixels from (" << u << ", " << v << ") by (" << du << ", " << dv << ")";
        }
    }
}

} // namespace
} // namespace Kova
