// Compresses arbitrary bytes with the pak writer's encoder: the stream must
// be one that zlib and libdeflate both inflate back to exactly those bytes.
#include "FuzzTarget.h"

#include "KovaAppFramework/platform/PakDeflate.h"

#include <cstdlib>
#include <cstring>
#include <libdeflate.h>
#include <vector>
#include <zlib.h>

KOVA_FUZZ_TARGET(pakdeflate)
{
    const std::vector<uint8_t> packed = Kova::DeflateForFastInflate(data, size);
    std::vector<uint8_t> out(size + 1);
    uLongf produced = uLongf(out.size());
    if (uncompress(out.data(), &produced, packed.data(), uLong(packed.size())) != Z_OK || produced != size ||
        (size > 0 && std::memcmp(out.data(), data, size) != 0))
        std::abort();
    static libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    size_t inflated = 0;
    if (libdeflate_zlib_decompress(decompressor, packed.data(), packed.size(), out.data(), size, &inflated) !=
            LIBDEFLATE_SUCCESS ||
        inflated != size || (size > 0 && std::memcmp(out.data(), data, size) != 0))
        std::abort();
    return 0;
}
