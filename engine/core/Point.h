/*
 * A 2D position or offset with value arithmetic; equality is exact, so results differing by
 * rounding compare unequal.
 */
#pragma once

#include <cmath>

namespace eng {

struct Point {
    float x = 0;
    float y = 0;

    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    Point operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Point&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

}  // namespace eng
