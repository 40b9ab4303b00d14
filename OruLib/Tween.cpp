/*
 * Evaluates straight-line and quadratic blends from an elapsed time. The two- and three-leg forms
 * pick the leg t falls in, count t from that leg's start and leave the clamping at both ends to
 * the single-leg functions.
 */
#include "OruLib/Tween.h"

#include <cstdint>

namespace Kova {

int TweenInt(int t, int a, int b, int duration)
{
    if (t < 0)
        return a;
    // Also catches a duration of 0, so the division below never sees a zero divisor.
    if (t >= duration)
        return b;
    // Products are taken in 64 bits. From 10 to 20 over 4, t = 3 gives (40 + 30) / 4 = 17.
    return int((int64_t(a) * duration + int64_t(b - a) * t) / duration);
}

int TweenIntEaseIn(int t, int a, int b, int duration)
{
    if (t <= 0)
        return a;
    if (t >= duration)
        return b;
    const int64_t d2 = int64_t(duration) * duration;
    // From 0 to 100 over 10, t = 5 gives 25 * 100 / 100 = 25: a quarter of the way at half time.
    return int((int64_t(t) * t * (b - a) + int64_t(a) * d2) / d2);
}

float TweenFloat(int t, float a, float b, int duration)
{
    if (t < 0)
        return a;
    if (t >= duration)
        return b;
    return (float(t) * (b - a) + float(duration) * a) / float(duration);
}

float TweenFloatT(float t, float a, float b, float duration)
{
    if (t < 0)
        return a;
    if (t >= duration)
        return b;
    return ((b - a) * t + a * duration) / duration;
}

int TweenInt2(int t, int a, int b, int c, int d1, int d2)
{
    if (t < d1)
        return TweenInt(t, a, b, d1);
    return TweenInt(t - d1, b, c, d2);
}

float TweenFloat2(int t, float a, float b, float c, int d1, int d2)
{
    if (t < d1)
        return TweenFloat(t, a, b, d1);
    return TweenFloat(t - d1, b, c, d2);
}

float TweenFloat2T(float t, float a, float b, float c, float d1, float d2)
{
    if (t < d1)
        return TweenFloatT(t, a, b, d1);
    return TweenFloatT(t - d1, b, c, d2);
}

int TweenInt3(int t, int a, int b, int c, int d, int t1, int t2, int t3)
{
    if (t < t1)
        return TweenInt(t, a, b, t1);
    if (t < t2)
        return TweenInt(t - t1, b, c, t2 - t1);
    return TweenInt(t - t2, c, d, t3 - t2);
}

float TweenFloat3(int t, float a, float b, float c, float d, int t1, int t2, int t3)
{
    if (t < t1)
        return TweenFloat(t, a, b, t1);
    if (t < t2)
        return TweenFloat(t - t1, b, c, t2 - t1);
    return TweenFloat(t - t2, c, d, t3 - t2);
}

} // namespace Kova
