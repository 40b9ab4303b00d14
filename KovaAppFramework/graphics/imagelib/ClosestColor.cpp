/*
 * Maps 32-bit ARGB pixels to the nearest entries of a 256-colour palette by squared distance.
 * Building a mapper copies and sorts the palette by alpha and one colour component, then fills
 * tables that give a starting position for each component value. MapColor answers alpha 0
 * directly, then tries the cache unless it is bypassed, and otherwise searches the opaque or
 * translucent part outward from the tabled start. The default hook builds a fresh mapper on each
 * call, so no cached result passes from one palette to another.
 */
#include "KovaAppFramework/graphics/imagelib/ClosestColor.h"

#include <algorithm>
#include <atomic>
#include <climits>

namespace Kova::ImageLib {

namespace {

struct HashConstants {
    int mType;
    uint32_t mMultiplier;
    uint32_t mIncrement;
};

constexpr HashConstants kHashConstants[] = {
    {1, 1664525u, 1013904223u}, {2, 22695477u, 1u}, {3, 1103515245u, 12345u}, {4, 134775813u, 1u}, {6, 69069u, 1u},
};

int AlphaOf(uint32_t c)
{
    return int(c >> 24);
}
int RedOf(uint32_t c)
{
    return int((c >> 16) & 0xFF);
}
int GreenOf(uint32_t c)
{
    return int((c >> 8) & 0xFF);
}
int BlueOf(uint32_t c)
{
    return int(c & 0xFF);
}

// Must pick the same channel as ClosestColorEntry::Component, or pruning would compare two
// different channels.
int ComponentOf(uint32_t c, int sortKey)
{
    return sortKey == 1 ? RedOf(c) : sortKey == 2 ? GreenOf(c) : BlueOf(c);
}

int Square(int v)
{
    return v * v;
}

// Outward search over sorted positions [lo, hi) from start: both directions
// step in turn, up first, so among equal distances the first one met stays.
// A direction stops when the pruning component alone is farther than the best.
template <class PruneFn, class DistFn> int SearchOutward(int lo, int hi, int start, PruneFn prune, DistFn dist)
{
    int best = INT_MAX;
    int winner = start;
    int up = start;
    int down = start - 1;
    bool upOn = true;
    bool downOn = true;
    // With components 10, 20, 40 and key 22 (other channels equal), start is the 40: up scores
    // 324, down scores 4 at the 20, then up runs out and down stops at the 10, since 144 exceeds
    // 4. This holds only if the range is sorted by the pruned component.
    while (upOn || downOn) {
        if (upOn) {
            if (up >= hi || prune(up) > best) {
                upOn = false;
            } else {
                const int d = dist(up);
                if (d < best) {
                    best = d;
                    winner = up;
                }
                ++up;
            }
        }
        if (downOn) {
            if (down < lo || prune(down) > best) {
                downOn = false;
            } else {
                const int d = dist(down);
                if (d < best) {
                    best = d;
                    winner = down;
                }
                --down;
            }
        }
    }
    return winner;
}

} // namespace

ColorMapHash::ColorMapHash(int type) : mMultiplier(214013u), mIncrement(2531011u)
{
    // A type that is not listed, such as 0 or 5, leaves the initial pair in place.
    for (const HashConstants& c : kHashConstants) {
        if (c.mType == type) {
            mMultiplier = c.mMultiplier;
            mIncrement = c.mIncrement;
        }
    }
}

int& ColorMapHash::Claim(uint32_t pixel)
{
    // The product wraps modulo 2^32, and bits 16 to 29 give a slot from 0 to 16383. Opaque black,
    // 0xFF000000, lands in slot 806.
    const uint32_t index = ((pixel * 214013u + 2531011u) >> 16) & uint32_t(kSlotCount - 1);
    Slot& slot = mSlots[index];
    // The whole pixel is the key, so two colours that share a slot evict each other but never read
    // each other's result.
    if (slot.mKey != pixel) {
        slot.mKey = pixel;
        slot.mValue = -1;
    }
    return slot.mValue;
}

template <class Cache, bool kBypassCache>
GetClosestColorHelper<Cache, kBypassCache>::GetClosestColorHelper(const uint32_t* palette, int sortKey, int hashType)
    : mSortKey(std::clamp(sortKey, 1, 3)), mPalette(palette), mCache(hashType)
{
    // The start tables need the sorted entries and the range bounds that BuildEntries leaves
    // behind.
    BuildEntries();
    BuildStartTables();
}

template <class Cache, bool kBypassCache> void GetClosestColorHelper<Cache, kBypassCache>::BuildEntries()
{
    for (int i = 0; i < 256; ++i) {
        ClosestColorEntry& e = mEntries[i];
        const uint32_t c = mPalette[i];
        e.mColor = c;
        e.mIndex = i;
        e.mA = AlphaOf(c);
        e.mR = RedOf(c);
        e.mG = GreenOf(c);
        e.mB = BlueOf(c);
        // The distance is expanded as p² - 2pc + c², so the entry's part is computed once. For
        // entry red 200 and pixel red 190: 40000 - 76000 + 36100 = 100, which is 10².
        e.mTermR = -2 * e.mR;
        e.mTermG = -2 * e.mG;
        e.mTermB = -2 * e.mB;
        e.mSumSq = Square(e.mR) + Square(e.mG) + Square(e.mB);
        // Opaque entries leave alpha out of their sums because SearchOpaque compares them with
        // opaque pixels only, where the alpha difference is zero.
        if (e.mA != 255) {
            e.mTermA = -2 * e.mA;
            e.mSumSq += Square(e.mA);
        }
    }
    const int key = mSortKey;
    std::sort(mEntries.begin(), mEntries.end(), [key](const ClosestColorEntry& a, const ClosestColorEntry& b) {
        if (a.mA != b.mA)
            return a.mA < b.mA;
        if (a.Component(key) != b.Component(key))
            return a.Component(key) < b.Component(key);
        // The palette index breaks the last tie, so duplicate colours get a fixed order although
        // std::sort is not stable.
        return a.mIndex < b.mIndex;
    });
    mFirstOpaque = 256;
    mLastTransparent = -1;
    for (int p = 0; p < 256; ++p) {
        if (mEntries[p].mA == 0)
            mLastTransparent = p;
        if (mEntries[p].mA == 255 && mFirstOpaque == 256)
            mFirstOpaque = p;
    }
    mFirstIndex = mEntries[0].mIndex;
}

template <class Cache, bool kBypassCache> void GetClosestColorHelper<Cache, kBypassCache>::BuildStartTables()
{
    // The translucent range begins at the last alpha-0 entry, which keeps one transparent entry as
    // a candidate.
    const int lo = std::max(mLastTransparent, 0);
    const int hi = mFirstOpaque;
    for (int v = 0; v < 256; ++v) {
        int p = lo;
        while (p < hi && mEntries[p].mA < v)
            ++p;
        // The inner max keeps the clamp bounds ordered when every entry is opaque and hi is 0.
        mAlphaStart[v] = std::clamp(p, lo, std::max(lo, hi - 1));
        int q = mFirstOpaque;
        while (q < 256 && mEntries[q].Component(mSortKey) < v)
            ++q;
        // A value above every opaque component would give 256, so it is pulled back to the last
        // entry. With components 10, 20, 40 at positions 253 to 255, value 22 starts at 255, and
        // so does 50.
        mKeyStart[v] = std::clamp(q, std::min(mFirstOpaque, 255), 255);
    }
}

template <class Cache, bool kBypassCache>
int GetClosestColorHelper<Cache, kBypassCache>::SearchOpaque(uint32_t pixel) const
{
    const int r = RedOf(pixel), g = GreenOf(pixel), b = BlueOf(pixel);
    const int ownSq = Square(r) + Square(g) + Square(b);
    const int key = ComponentOf(pixel, mSortKey);
    // Squared to match the distance's units: one channel's square can never exceed the full sum,
    // so stopping on it loses no nearer entry.
    auto prune = [&](int p) { return Square(mEntries[p].Component(mSortKey) - key); };
    auto dist = [&](int p) {
        const ClosestColorEntry& e = mEntries[p];
        return e.mSumSq + e.mTermR * r + e.mTermG * g + e.mTermB * b + ownSq;
    };
    return SearchOutward(mFirstOpaque, 256, mKeyStart[key], prune, dist);
}

template <class Cache, bool kBypassCache>
int GetClosestColorHelper<Cache, kBypassCache>::SearchTranslucent(uint32_t pixel) const
{
    const int a = AlphaOf(pixel), r = RedOf(pixel), g = GreenOf(pixel), b = BlueOf(pixel);
    const int ownSq = Square(a) + Square(r) + Square(g) + Square(b);
    auto prune = [&](int p) { return Square(mEntries[p].mA - a); };
    auto dist = [&](int p) {
        const ClosestColorEntry& e = mEntries[p];
        return e.mSumSq + e.mTermA * a + e.mTermR * r + e.mTermG * g + e.mTermB * b + ownSq;
    };
    return SearchOutward(std::max(mLastTransparent, 0), mFirstOpaque, mAlphaStart[a], prune, dist);
}

// Used when the pixel's own range (opaque or translucent entries) is empty:
// the plain nearest entry over all four channels.
template <class Cache, bool kBypassCache>
int GetClosestColorHelper<Cache, kBypassCache>::SearchAll(uint32_t pixel) const
{
    int best = INT_MAX;
    int winner = 0;
    for (int p = 0; p < 256; ++p) {
        const ClosestColorEntry& e = mEntries[p];
        // Computed from the components, since mSumSq lacks the alpha part for opaque entries.
        const int d = Square(e.mA - AlphaOf(pixel)) + Square(e.mR - RedOf(pixel)) + Square(e.mG - GreenOf(pixel)) +
                      Square(e.mB - BlueOf(pixel));
        if (d < best) {
            best = d;
            winner = p;
        }
    }
    return winner;
}

// Writes to the cache without locking, so one mapper must not serve several threads at once.
template <class Cache, bool kBypassCache> int GetClosestColorHelper<Cache, kBypassCache>::MapColor(uint32_t pixel)
{
    const int alpha = AlphaOf(pixel);
    if (alpha == 0)
        return mFirstIndex;
    int unused = -1;
    // Both choices are int lvalues, so slot refers to the cache's own storage and the assignment
    // below fills it.
    int& slot = kBypassCache ? unused : mCache.Claim(pixel);
    if (slot >= 0)
        return slot;
    int position;
    if (alpha == 255)
        position = mFirstOpaque < 256 ? SearchOpaque(pixel) : SearchAll(pixel);
    else
        position = std::max(mLastTransparent, 0) < mFirstOpaque ? SearchTranslucent(pixel) : SearchAll(pixel);
    // The searches return sorted positions, which must be turned back into palette indices.
    slot = mEntries[position].mIndex;
    return slot;
}

template <class Cache, bool kBypassCache>
void GetClosestColorHelper<Cache, kBypassCache>::MapToPalette(const uint32_t* pixels, uint8_t* indices, int count)
{
    for (int i = 0; i < count; ++i)
        indices[i] = uint8_t(MapColor(pixels[i]));
}

void GetClosestColorHelper565::MapToPalette(const uint32_t* pixels, uint8_t* indices, int count)
{
    // The mask keeps alpha and the top 5, 6 and 5 colour bits; the OR adds half a cell to each
    // channel. 0xFF123456 becomes 0xFF143654.
    for (int i = 0; i < count; ++i)
        indices[i] = uint8_t(MapColor((pixels[i] & Kova::kPaletteMask565) | 0x40204u));
}

// The header declares these two instantiations extern, so their member code comes from here;
// another combination needs its own.
template class GetClosestColorHelper<ColorMapHash, false>;
template class GetClosestColorHelper<ColorMapHash, true>;

} // namespace Kova::ImageLib

namespace Kova {

namespace {

std::atomic<PaletteMapHook> gPaletteMapHook{&MapToPaletteDefault};

} // namespace

PaletteMapParams::PaletteMapParams(const uint32_t* palette, int sortKey) : mPalette(palette), mSortKey(sortKey) {}

PaletteMapParams::PaletteMapParams(uint32_t mask, int hashType, const uint32_t* palette, int sortKey)
    : mMask(mask), mHashType(hashType), mPalette(palette), mSortKey(sortKey)
{
}

void SetPaletteMapHook(PaletteMapHook hook)
{
    // Null is replaced before storing, so GetPaletteMapHook always returns something callable.
    gPaletteMapHook = hook != nullptr ? hook : &MapToPaletteDefault;
}

PaletteMapHook GetPaletteMapHook()
{
    return gPaletteMapHook;
}

void MapToPaletteDefault(const PaletteMapParams& params, const uint32_t* pixels, uint8_t* indices, int count)
{
    CreateClosestColorHelper(params)->MapToPalette(pixels, indices, count);
}

std::unique_ptr<ImageLib::GetClosestColorHelperBase> CreateClosestColorHelper(const PaletteMapParams& params)
{
    // Only this exact mask has an effect; with any other value the pixels are mapped unmasked.
    if (params.mMask == kPaletteMask565)
        return std::make_unique<ImageLib::GetClosestColorHelper565>(params.mPalette, params.mSortKey, params.mHashType);
    return std::make_unique<ImageLib::GetClosestColorHelper<ImageLib::ColorMapHash, false>>(
        params.mPalette, params.mSortKey, params.mHashType);
}

} // namespace Kova
