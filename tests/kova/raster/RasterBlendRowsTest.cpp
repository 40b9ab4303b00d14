// The rasteriser's vector blend rows against the scalar one.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "KovaAppFramework/raster/RasterBlendRows.h"

using namespace Kova;

namespace {

// Every width up to three vectors, rows starting off the vector alignment,
// destinations opaque, translucent and mixed, weights of every kind.
TEST(RasterBlendRows, VectorRowsMatchTheScalarOne)
{
    std::mt19937 random(5);
    const RasterBlendKernels& scalar = RasterBlendKernelsFor(SimdLevel::Scalar);
    for (int level = 1; level <= int(DetectedSimdLevel()); ++level) {
        SCOPED_TRACE(SimdLevelName(SimdLevel(level)));
        const RasterBlendKernels& vector = RasterBlendKernelsFor(SimdLevel(level));
        for (int n = 0; n <= 27; ++n)
            for (int opaqueEvery : {0, 1, 5}) {
                std::vector<uint32_t> dest(size_t(n) + 1), word(size_t(n) + 1), weight(size_t(n) + 1);
                for (size_t i = 0; i < dest.size(); ++i) {
                    dest[i] = random();
                    if (opaqueEvery > 0 && i % size_t(opaqueEvery) != 0)
                        dest[i] |= 0xFF000000u;
                    word[i] = random() & 0xFFFFFFu;
                    const uint32_t kind = random() % 4;
                    weight[i] = kind == 0 ? 0 : kind == 1 ? 256 : 1 + random() % 255;
                }
                std::vector<uint32_t> a = dest, b = dest;
                scalar.mShadedOver(a.data() + 1, word.data() + 1, weight.data() + 1, n);
                vector.mShadedOver(b.data() + 1, word.data() + 1, weight.data() + 1, n);
                EXPECT_EQ(a, b) << n;
            }
    }
}

} // namespace
