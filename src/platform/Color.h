#pragma once
/// A linear RGBA colour with components nominally in 0..1 (1 = full intensity; alpha 1 = opaque).
/// Arithmetic does not clamp, so colours can be scaled above 1 for glow and brought back later.
/// Equality is exact.

#include "platform/Mathf.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace orbit {

struct Color {
    float r = 0; ///< red, 0..1
    float g = 0; ///< green, 0..1
    float b = 0; ///< blue, 0..1
    float a = 1; ///< alpha: 0 transparent, 1 opaque

    constexpr Color() = default;
    /// An opaque colour.
    constexpr Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_) {}
    constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 1, 0, 1}; }
    static constexpr Color Cyan() { return {0, 1, 1, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    /// Fully transparent black.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    /// Component-wise a + (b - a) * t, alpha included, with t clamped to [0, 1].
    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        const float s = Mathf::Clamp01(t);
        return {from.r + (to.r - from.r) * s, from.g + (to.g - from.g) * s, from.b + (to.b - from.b) * s,
                from.a + (to.a - from.a) * s};
    }

    /// Parses "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits in either case; nothing for any other
    /// text (missing '#', wrong length, a non-hex digit).
    static constexpr std::optional<Color> FromHex(std::string_view text) {
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
            return std::nullopt;
        }
        float channels[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
            const int high = hexDigit(text[1 + i * 2]);
            const int low = hexDigit(text[2 + i * 2]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }

private:
    static constexpr int hexDigit(char c) {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    }
};

constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
/// Component-wise product (tinting), alpha included.
constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
/// Every component scaled, alpha included.
constexpr Color operator*(const Color& c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, const Color& c) {
    return c * s;
}
/// Exact component comparison.
constexpr bool operator==(const Color& x, const Color& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const Color& x, const Color& y) {
    return !(x == y);
}

} // namespace orbit
