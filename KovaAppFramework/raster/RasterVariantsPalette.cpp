/*
 * Instantiates the 54 palettised fillers at entries 72-125, since 2 x 54 - 36 = 72.
 */
#include "KovaAppFramework/raster/RasterVariants.h"

namespace Kova::RasterDetail {

void FillPaletteVariants(RasterTriangleVariant* table)
{
    StoreVariants<RasterTexPalette>(table, std::make_index_sequence<54>());
}

} // namespace Kova::RasterDetail
