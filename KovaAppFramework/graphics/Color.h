#pragma once

#include <cstdint>

namespace Kova {

class DataSync;

// A colour as four channels held in plain ints (normally 0-255, nothing
// clamps them). Packed form is 0xAARRGGBB; alpha 255 is opaque.
class Color {
public:
    int mRed = 0;
    int mGreen = 0;
    int mBlue = 0;
    int mAlpha = 255;

    // Opaque black.
    constexpr Color() = default;
    // Opaque colour from three channels.
    constexpr Color(int red, int green, int blue) : mRed(red), mGreen(green), mBlue(blue) {}
    // Colour from four channels as passed.
    constexpr Color(int red, int green, int blue, int alpha) : mRed(red), mGreen(green), mBlue(blue), mAlpha(alpha) {}
    // From 0xAARRGGBB; a value of at most 0xFFFFFF is taken as opaque
    // (so a fully transparent colour cannot be given this way).
    constexpr Color(uint32_t packed)
        : mRed((packed >> 16) & 0xFF), mGreen((packed >> 8) & 0xFF), mBlue(packed & 0xFF),
          mAlpha(packed > 0xFFFFFF ? int(packed >> 24) : 255)
    {
    }
    // From 0x??RRGGBB and a separate alpha.
    constexpr Color(uint32_t packedRGB, int alpha)
        : mRed((packedRGB >> 16) & 0xFF), mGreen((packedRGB >> 8) & 0xFF), mBlue(packedRGB & 0xFF), mAlpha(alpha)
    {
    }
    // From a constant table entry of three ints red, green, blue; opaque.
    constexpr explicit Color(const int (&rgb)[3]) : mRed(rgb[0]), mGreen(rgb[1]), mBlue(rgb[2]) {}

    // From four bytes in memory ordered blue, green, red, alpha (one
    // 0xAARRGGBB pixel read in little-endian order).
    static constexpr Color FromBGRABytes(const uint8_t* bytes) { return Color(bytes[2], bytes[1], bytes[0], bytes[3]); }
    // From three bytes red, green, blue; opaque.
    static constexpr Color FromRGBBytes(const uint8_t* bytes) { return Color(bytes[0], bytes[1], bytes[2]); }
    // Like the packed constructor, but alpha is always the top byte.
    static constexpr Color FromPackedARGB(uint32_t packed)
    {
        return Color((packed >> 16) & 0xFF, (packed >> 8) & 0xFF, packed & 0xFF, packed >> 24);
    }
    // All channels 0 when packed equals the key, else the packed constructor.
    static constexpr Color FromPackedKeyed(uint32_t packed, uint32_t key)
    {
        return packed == key ? Color(0, 0, 0, 0) : Color(packed);
    }

    constexpr int GetRed() const { return mRed; }
    constexpr int GetGreen() const { return mGreen; }
    constexpr int GetBlue() const { return mBlue; }
    constexpr int GetAlpha() const { return mAlpha; }

    // Channel by index 0 red, 1 green, 2 blue, 3 alpha; any other index gives
    // a shared scratch int (writable form) or 0 (read-only form).
    int& operator[](int index);
    int operator[](int index) const;

    // alpha<<24 | red<<16 | green<<8 | blue, channels not masked.
    constexpr uint32_t ToInt() const
    {
        return (uint32_t(mAlpha) << 24) | (uint32_t(mRed) << 16) | (uint32_t(mGreen) << 8) | uint32_t(mBlue);
    }
    // As ToInt with red, green and blue masked to 8 bits (alpha unmasked).
    constexpr uint32_t ToIntMasked() const
    {
        return (uint32_t(mAlpha) << 24) | ((uint32_t(mRed) & 0xFF) << 16) | ((uint32_t(mGreen) & 0xFF) << 8) |
               (uint32_t(mBlue) & 0xFF);
    }

    constexpr bool operator==(const Color& other) const = default;

    // Serialises the four channels as one unsigned byte each (red, green, blue, alpha).
    void SyncData(DataSync& sync);

    static const Color White;
    static const Color Black;
};

inline constexpr Color Color::White{255, 255, 255, 255};
inline constexpr Color Color::Black{0, 0, 0, 255};

} // namespace Kova
