/*
 * Builds lookup tables at compile time that cap a sum at the largest value a colour field can
 * hold, and describes pixel formats that point into them. RasterLayoutFromMasks measures three
 * masks and attaches the table matching each width; the default layout takes the same path with
 * fixed masks. RasterLayoutIsValid applies the field checks to a layout from any source. The
 * tables are immutable, so layouts can share the pointers freely.
 */
#include "KovaAppFramework/raster/RasterLayout.h"

#include <array>

namespace Kova {

namespace {

constexpr std::array<uint8_t, 512> MakeSaturationTable()
{
    std::array<uint8_t, 512> table{};
    for (int i = 0; i < 512; ++i)
        table[i] = uint8_t(i < 255 ? i : 255);
    return table;
}

// All nine field tables (widths 0 to 8) laid end to end; width b starts at
// 2^(b+1) - b - 2 and holds 2^(b+1) - 1 entries.
constexpr int kChannelTablesSize = 1013;

constexpr int ChannelTableStart(int bits)
{
    return (2 << bits) - bits - 2;
}

constexpr std::array<int32_t, kChannelTablesSize> MakeChannelTables()
{
    std::array<int32_t, kChannelTablesSize> tables{};
    for (int bits = 0; bits <= 8; ++bits) {
        // The largest index is top + top, so two full fields can be added before the lookup: width
        // 5 has 63 entries, and 31 + 31 = 62 gives 31.
        const int entries = (2 << bits) - 1;
        const int top = (1 << bits) - 1;
        for (int i = 0; i < entries; ++i)
            tables[ChannelTableStart(bits) + i] = i < top ? i : top;
    }
    return tables;
}

constexpr std::array<uint8_t, 512> kSaturation = MakeSaturationTable();
constexpr std::array<int32_t, kChannelTablesSize> kChannelTables = MakeChannelTables();
// Width 8 starts at 502 and has 511 entries, ending exactly at 1013.
static_assert(ChannelTableStart(8) + 511 == kChannelTablesSize);

// Width and position of a mask that is one run of ones; false otherwise.
bool MaskRun(uint32_t mask, int& bits, int& shift)
{
    // Zero must be refused first, as the loop below would never meet a set bit.
    if (mask == 0 || mask > 0xFFFFFF)
        return false;
    shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    const uint32_t run = mask >> shift;
    // Adding one to an unbroken run clears all its bits: 0x1F & 0x20 is 0, while 0x5 & 0x6 leaves
    // 4.
    if ((run & (run + 1)) != 0)
        return false;
    bits = 0;
    while ((run >> bits) != 0)
        ++bits;
    return bits <= 8;
}

bool ChannelIsValid(const RasterChannelLayout& c)
{
    // Width 0 passes here with a zero mask, though MaskRun refuses one.
    if (c.mBits < 0 || c.mBits > 8 || c.mShift < 0 || c.mShift + c.mBits > 24 || c.mAddTable == nullptr)
        return false;
    return c.mMask == (((uint32_t(1) << c.mBits) - 1) << c.mShift);
}

} // namespace

const uint8_t* RasterSaturationTable()
{
    return kSaturation.data();
}

const int32_t* RasterChannelAddTable(int bits)
{
    if (bits < 0 || bits > 8)
        return nullptr;
    return kChannelTables.data() + ChannelTableStart(bits);
}

RasterPixelLayout RasterDefaultLayout()
{
    RasterPixelLayout layout;
    const bool ok = RasterLayoutFromMasks(0xFF0000, 0xFF00, 0xFF, layout);
    (void)ok;
    return layout;
}

bool RasterLayoutFromMasks(uint32_t redMask, uint32_t greenMask, uint32_t blueMask, RasterPixelLayout& out)
{
    const uint32_t masks[3] = {redMask, greenMask, blueMask};
    RasterChannelLayout channels[3];
    // Fields collect in a local array, so a bad later mask cannot leave a half-written layout.
    for (int i = 0; i < 3; ++i) {
        int bits = 0;
        int shift = 0;
        if (!MaskRun(masks[i], bits, shift))
            return false;
        channels[i] = RasterChannelLayout{masks[i], bits, shift, RasterChannelAddTable(bits)};
    }
    out.mAddTable = RasterSaturationTable();
    out.mRed = channels[0];
    out.mGreen = channels[1];
    out.mBlue = channels[2];
    return true;
}

bool RasterLayoutIsValid(const RasterPixelLayout& layout)
{
    return layout.mAddTable != nullptr && ChannelIsValid(layout.mRed) && ChannelIsValid(layout.mGreen) &&
           ChannelIsValid(layout.mBlue);
}

} // namespace Kova
