/*
 * Maps points and rectangles from one 2D space to another. The default value is the identity,
 * then() chains two transforms and inverted() gives the way back.
 */
#pragma once

#include <cmath>

#include "engine/core/Point.h"
#include "engine/core/Rectangle.h"

namespace eng {

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix identity() { return {}; }
    static Matrix translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Turns the x axis towards the y axis: a quarter turn takes (1, 0) to (0, 1), which is
    // clockwise where y points down.
    static Matrix rotation(float radians) {
        float cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }

    Point transform(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies `this` first, then `next`.
    Matrix then(const Matrix& n) const {
        // Order matters: scaling by 2 then translating by 10 takes x = 3 to 16, while the reverse
        // order gives 26.
        return {a * n.a + b * n.c,         a * n.b + b * n.d,         c * n.a + d * n.c,
                c * n.b + d * n.d,         tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty};
    }
    float determinant() const { return a * d - b * c; }
    Matrix inverted() const {
        float det = determinant();
        // A matrix that flattens the plane has no inverse; the all-zero result sends every point
        // to (0, 0) and avoids a division by zero.
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The offset is undone after the scale: for scale 2 and tx 10 the new tx is -5, so 16 maps
        // back to 16 * 0.5 - 5 = 3.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Axis-aligned bounds of a transformed rectangle.
    Rectangle transformRect(const Rectangle& r) const;
};

inline Rectangle Matrix::transformRect(const Rectangle& r) const {
    // All four corners are needed, since a rotation can make any of them the extreme one.
    Point p[4] = {transform({r.x, r.y}), transform({r.right(), r.y}), transform({r.x, r.bottom()}),
                  transform({r.right(), r.bottom()})};
    float l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (auto& q : p) {
        l = std::fmin(l, q.x);
        t = std::fmin(t, q.y);
        rr = std::fmax(rr, q.x);
        bb = std::fmax(bb, q.y);
    }
    return {l, t, rr - l, bb - t};
}

}  // namespace eng
