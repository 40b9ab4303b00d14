/*
 * Holds plain integer and float coordinate pairs that start at (0, 0) and compare member by member
 * without tolerance, even for floats.
 */
#pragma once

namespace Kova {

// Integer point.
class Point {
public:
    int mX = 0;
    int mY = 0;

    constexpr Point() = default;
    constexpr Point(int x, int y) : mX(x), mY(y) {}
    constexpr bool operator==(const Point& other) const = default;
};

// Float point.
class FPoint {
public:
    float mX = 0;
    float mY = 0;

    constexpr FPoint() = default;
    constexpr FPoint(float x, float y) : mX(x), mY(y) {}
    constexpr bool operator==(const FPoint& other) const = default;
};

} // namespace Kova
