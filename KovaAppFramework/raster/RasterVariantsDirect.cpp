/*
 * Instantiates the 72 direct fillers: the 18 untextured selections land at entries 0-17, the 54
 * ARGB ones at 18-71.
 */
#include "KovaAppFramework/raster/RasterVariants.h"

namespace Kova::RasterDetail {

void FillDirectVariants(RasterTriangleVariant* table)
{
    StoreVariants<RasterTexNone>(table, std::make_index_sequence<18>());
    StoreVariants<RasterTexARGB>(table, std::make_index_sequence<54>());
}

} // namespace Kova::RasterDetail
