/*
 * Axis-aligned rectangle given by its top-left corner and size, with y growing downwards.
 * Operations return new values. An empty rectangle contains no point and leaves a union unchanged,
 * so callers can gather bounds starting from a default one.
 */
#pragma once

#include <algorithm>

#include "engine/core/Point.h"

namespace eng {

struct Rectangle {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float left() const { return x; }
    float top() const { return y; }
    float right() const { return x + width; }
    float bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // Half-open on the right and bottom, so neighbouring rectangles never both take a point.
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    Rectangle intersection(const Rectangle& o) const {
        float l = std::max(x, o.x), t = std::max(y, o.y);
        float r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // Rectangles that merely touch do not overlap; the result has zero size, never a negative
        // one.
        if (r <= l || b <= t) return {l, t, 0, 0};
        return {l, t, r - l, b - t};
    }
    Rectangle united(const Rectangle& o) const {
        // Without these checks a default rectangle would pull the union to the origin: with {50,
        // 50, 10, 10} it would give {0, 0, 60, 60}.
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        float l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    bool operator==(const Rectangle&) const = default;
};

}  // namespace eng
