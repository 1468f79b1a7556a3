#pragma once
/// Float-to-integer conversion that is defined for every input: a value beyond the integer's range
/// becomes its nearest end and NaN becomes 0, where a plain cast would be undefined behaviour.

#include <cmath>
#include <concepts>
#include <limits>

namespace orbit {

/// `value` truncated toward zero, clamped into Int's range; NaN gives 0.
template <std::integral Int, std::floating_point Float> constexpr Int SaturatingCast(Float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // The limits as long double are exact for every integer type up to 64 bits.
    const long double wide = value;
    if (wide <= static_cast<long double>(std::numeric_limits<Int>::min())) {
        return std::numeric_limits<Int>::min();
    }
    if (wide >= static_cast<long double>(std::numeric_limits<Int>::max())) {
        return std::numeric_limits<Int>::max();
    }
    return static_cast<Int>(value);
}

} // namespace orbit
