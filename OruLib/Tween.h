#pragma once
// Clamped interpolation of values over elapsed time (any unit the caller
// counts; the game uses update ticks). Before 0 the start value, from the
// end on the end value. Integer forms divide truncating toward zero.

namespace Kova {

int TweenInt(int t, int a, int b, int duration);
// Quadratic ease-in from a to b.
int TweenIntEaseIn(int t, int a, int b, int duration);
float TweenFloat(int t, float a, float b, int duration);
float TweenFloatT(float t, float a, float b, float duration);
// a to b over [0, d1), then b to c over the next d2.
int TweenInt2(int t, int a, int b, int c, int d1, int d2);
float TweenFloat2(int t, float a, float b, float c, int d1, int d2);
float TweenFloat2T(float t, float a, float b, float c, float d1, float d2);
// a to b over [0, t1), b to c over [t1, t2), c to d over [t2, t3); breakpoints absolute.
int TweenInt3(int t, int a, int b, int c, int d, int t1, int t2, int t3);
float TweenFloat3(int t, float a, float b, float c, float d, int t1, int t2, int t3);

} // namespace Kova
