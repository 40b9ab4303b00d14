#pragma once

// Instantiates the filler template for every selection of one texture mode
// and stores it at its index. Included by the two table parts only.

#include <utility>

#include "KovaAppFramework/raster/RasterFiller.h"
#include "KovaAppFramework/raster/RasterTable.h"

namespace Kova::RasterDetail {

// Selection k of a texture mode: destFormat, colorMode, additive and, when
// textured, texAlpha, in index order.
template <int Tex, int K> void StoreVariant(RasterTriangleVariant* table)
{
    constexpr bool textured = Tex != RasterTexNone;
    constexpr int perColor = textured ? 6 : 2;
    constexpr int dest = K / (3 * perColor);
    constexpr int colorMode = (K / perColor) % 3;
    constexpr int additive = textured ? (K / 3) % 2 : K % 2;
    constexpr int sampling = textured ? K % 3 : 0;
    using Cfg = FillerConfig<Tex, dest, colorMode, additive, sampling>;
    table[RasterVariantIndex(Tex, dest, colorMode, additive, sampling)] = &RasterFill<Cfg>;
}

template <int Tex, size_t... K> void StoreVariants(RasterTriangleVariant* table, std::index_sequence<K...>)
{
    (StoreVariant<Tex, int(K)>(table), ...);
}

} // namespace Kova::RasterDetail
