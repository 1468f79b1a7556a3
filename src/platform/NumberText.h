#pragma once
/// Numbers as the player and the save files see them. A float or double becomes the shortest text
/// that reads back as the same value, so whole numbers show with no decimals ("25", "100000") and
/// 0.1f shows as "0.1". Values from 0.00001 up to (but excluding) 1e15 are written out in full;
/// smaller and larger magnitudes use an exponent ("1e-06", "1e+20"). Negative zero shows as "0",
/// infinities as "inf"/"-inf" and NaN as "nan". Independent of the C locale.

#include <optional>
#include <string>
#include <string_view>

namespace orbit {

/// Shortest round-trip text for `value` (see above).
std::string NumberText(float value);
/// Shortest round-trip text for `value` (see above), to double precision.
std::string NumberText(double value);
/// Decimal text for `value`, with a leading '-' when negative.
std::string NumberText(int value);

/// The float written in `text`, or nothing unless the whole text is one finite decimal number
/// in float range: an optional '-', digits with an optional '.', an optional exponent ("1e5").
/// No spaces, no '+' sign, no "inf"/"nan", no hex.
std::optional<float> ParseFloat(std::string_view text);

} // namespace orbit
