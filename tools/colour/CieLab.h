#pragma once
// Colours as a person sees them: CIE Lab under D65, where equal distances
// (Delta E) look about equally different and about 2 is the smallest
// difference one notices. Shared by the checks that judge pictures.

#include <array>
#include <cmath>
#include <cstdint>

namespace CieLab {

using Lab = std::array<double, 3>;

inline double Linear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double Curve(double t)
{
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
}

/// sRGB (0..255 per channel) to Lab.
inline Lab ToLab(double r, double g, double b)
{
    const double R = Linear(r / 255), G = Linear(g / 255), B = Linear(b / 255);
    const double x = (0.4124 * R + 0.3576 * G + 0.1805 * B) / 0.95047;
    const double y = 0.2126 * R + 0.7152 * G + 0.0722 * B;
    const double z = (0.0193 * R + 0.1192 * G + 0.9505 * B) / 1.08883;
    const double fx = Curve(x), fy = Curve(y), fz = Curve(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

/// A packed 0xAARRGGBB colour's red, green and blue to Lab.
inline Lab ToLab(uint32_t argb)
{
    return ToLab(double((argb >> 16) & 0xFF), double((argb >> 8) & 0xFF), double(argb & 0xFF));
}

inline double DeltaE2(const Lab& p, const Lab& q)
{
    return (p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]);
}

inline double DeltaE(uint32_t a, uint32_t b)
{
    return std::sqrt(DeltaE2(ToLab(a), ToLab(b)));
}

} // namespace CieLab
