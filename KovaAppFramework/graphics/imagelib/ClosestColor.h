#pragma once
// Nearest-colour mapping of 32-bit pixels onto a 256-entry ARGB palette, used
// to turn a decoded JPEG into a palettised image.

#include <array>
#include <cstdint>
#include <memory>

namespace Kova::ImageLib {

/// Direct-mapped cache of colour -> palette index results, shared by all the
/// pixels of one mapping pass.
class ColorMapHash {
public:
    static constexpr int kSlotCount = 16384;

    /// type selects a generator pair (kept for the record; lookups always use
    /// the 214013/2531011 pair).
    explicit ColorMapHash(int type = 0);

    /// The cached index slot of pixel: -1 when not cached. A slot held by
    /// another colour is taken over for pixel (and reads -1).
    int& Claim(uint32_t pixel);

    uint32_t mMultiplier = 0;
    uint32_t mIncrement = 0;

private:
    struct Slot {
        uint32_t mKey = 0;
        int mValue = -1;
    };
    std::array<Slot, kSlotCount> mSlots{};
};

/// Interface of a palette mapper.
class GetClosestColorHelperBase {
public:
    virtual ~GetClosestColorHelperBase() = default;
    /// indices[i] = palette index nearest to pixels[i].
    virtual void MapToPalette(const uint32_t* pixels, uint8_t* indices, int count) = 0;
};

/// One palette entry prepared for the distance search.
struct ClosestColorEntry {
    uint32_t mColor = 0;
    int mIndex = 0;
    int mA = 0, mR = 0, mG = 0, mB = 0;
    int mTermA = 0, mTermR = 0, mTermG = 0, mTermB = 0; ///< -2 x component (alpha only when not opaque)
    int mSumSq = 0;                                     ///< sum of squared components
    /// Component selected by a sort key: 1 red, 2 green, 3 blue.
    int Component(int sortKey) const { return sortKey == 1 ? mR : sortKey == 2 ? mG : mB; }
};

/// Nearest-colour search over a palette sorted by alpha, then by one colour
/// component, with start tables and distance pruning. kBypassCache skips the
/// result cache (same answers, used to check the cache).
template <class Cache, bool kBypassCache> class GetClosestColorHelper : public GetClosestColorHelperBase {
public:
    /// palette: 256 entries, kept by pointer; sortKey clamped to 1-3.
    GetClosestColorHelper(const uint32_t* palette, int sortKey, int hashType);

    void MapToPalette(const uint32_t* pixels, uint8_t* indices, int count) override;
    /// Palette index nearest to pixel.
    int MapColor(uint32_t pixel);

private:
    void BuildEntries();
    void BuildStartTables();
    int SearchOpaque(uint32_t pixel) const;
    int SearchTranslucent(uint32_t pixel) const;
    int SearchAll(uint32_t pixel) const;

    int mSortKey = 1;
    const uint32_t* mPalette = nullptr;
    std::array<ClosestColorEntry, 256> mEntries{};
    int mFirstOpaque = 256;    ///< sorted position of the first opaque entry
    int mLastTransparent = -1; ///< sorted position of the last alpha-0 entry, -1 when none
    int mFirstIndex = 0;       ///< palette index of the first sorted entry
    std::array<int, 256> mAlphaStart{};
    std::array<int, 256> mKeyStart{};
    Cache mCache;
};

/// The mapper for 5-6-5 palettes: each pixel is mapped by the centre of its
/// 5-6-5 cell.
class GetClosestColorHelper565 : public GetClosestColorHelper<ColorMapHash, false> {
public:
    using GetClosestColorHelper<ColorMapHash, false>::GetClosestColorHelper;
    void MapToPalette(const uint32_t* pixels, uint8_t* indices, int count) override;
};

extern template class GetClosestColorHelper<ColorMapHash, false>;
extern template class GetClosestColorHelper<ColorMapHash, true>;

} // namespace Kova::ImageLib

namespace Kova {

/// Mask value that selects the 5-6-5 mapper.
inline constexpr uint32_t kPaletteMask565 = 0xFFF8FCF8u;

/// What a palette-map hook is given besides the pixels.
struct PaletteMapParams {
    /// Mask 0 and hash type 0.
    PaletteMapParams(const uint32_t* palette, int sortKey);
    PaletteMapParams(uint32_t mask, int hashType, const uint32_t* palette, int sortKey);

    uint32_t mMask = 0;
    int mHashType = 0;
    const uint32_t* mPalette = nullptr; ///< 256 entries
    int mSortKey = 1;
};

/// Writes one palette index per pixel; a replacement must write every pixel.
using PaletteMapHook = void (*)(const PaletteMapParams& params, const uint32_t* pixels, uint8_t* indices, int count);

/// Replaces the palette-map hook; null restores the default.
void SetPaletteMapHook(PaletteMapHook hook);
/// The hook in effect.
PaletteMapHook GetPaletteMapHook();
/// The default hook: a nearest-colour mapper for one pass.
void MapToPaletteDefault(const PaletteMapParams& params, const uint32_t* pixels, uint8_t* indices, int count);
/// The mapper the parameters ask for (the 5-6-5 one for kPaletteMask565).
std::unique_ptr<ImageLib::GetClosestColorHelperBase> CreateClosestColorHelper(const PaletteMapParams& params);

} // namespace Kova
