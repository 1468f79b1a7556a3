#pragma once
/// An axis-aligned rectangle in screen pixels or canvas units: `x`, `y` is the lower-left corner (origin at
/// the bottom-left of the screen, y up). A rectangle with a negative width or height contains nothing.

#include "platform/Vector2.h"

namespace orbit {

struct Rect {
    float x = 0;      ///< left edge
    float y = 0;      ///< bottom edge
    float width = 0;  ///< extent to the right
    float height = 0; ///< extent upwards

    /// Right edge.
    constexpr float xMax() const { return x + width; }
    /// Top edge.
    constexpr float yMax() const { return y + height; }
    /// Lower-left corner.
    constexpr Vector2 min() const { return {x, y}; }
    /// Upper-right corner.
    constexpr Vector2 max() const { return {x + width, y + height}; }
    /// Width and height.
    constexpr Vector2 size() const { return {width, height}; }
    /// The middle point.
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Left and bottom edges are inside, right and top edges are not, so rectangles that share an edge
    /// never both contain a point.
    constexpr bool contains(Vector2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
};

constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

} // namespace orbit
