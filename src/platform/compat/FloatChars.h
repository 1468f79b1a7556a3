#pragma once
/// Floating-point to_chars and from_chars, the same on every build: the standard library's where it has
/// them; otherwise (libc++ 13, the browser build's) shortest round-trip digits from {fmt} and exact parsing
/// from fast_float, placed in the standard's own forms. The text of a number is what the player sees and
/// what the saves hold, so these give exactly the standard's text, never an approximation.

#include <charconv>

namespace orbit {

/// The forms of std::chars_format that the game writes.
enum class FloatForm {
    Shortest,   ///< std::to_chars(first, last, value): fixed or scientific, whichever is shorter
    Scientific, ///< std::chars_format::scientific, shortest digits: "1.5e+02", "-2e-05"
};

/// Shortest round-trip text of `value` in `form`, as std::to_chars writes it, into [first, last).
std::to_chars_result FloatToChars(char* first, char* last, float value, FloatForm form = FloatForm::Shortest);
/// Shortest round-trip text of `value` in `form`, as std::to_chars writes it, into [first, last).
std::to_chars_result FloatToChars(char* first, char* last, double value,
                                  FloatForm form = FloatForm::Shortest);

/// std::from_chars(first, last, value) with std::chars_format::general: the nearest float to the decimal
/// number at `first` ("inf" and "nan" included), `value` untouched on failure.
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
/// As above, to double precision.
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);

} // namespace orbit
