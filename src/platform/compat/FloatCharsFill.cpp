#include "platform/compat/FloatCharsFill.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fast_float/fast_float.h>
#include <fmt/format.h>
#include <string>
#include <system_error>

namespace orbit::fill {
namespace {

/// A finite non-zero value as its shortest round-trip digits and the decimal exponent of the first one:
/// value = 0.d1d2d3... * 10^(exponent + 1).
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

/// {fmt}'s plain format gives the shortest round-trip digits (the closest to the value where several are
/// as short), as the standard asks; only their placement differs, so read them back out of its text.
template <typename T> Decimal shortestDigits(T value) {
    const std::string text = fmt::format("{}", value);
    Decimal out;
    std::size_t at = 0;
    if (text[at] == '-') {
        out.negative = true;
        ++at;
    }
    int pointAfter = -1; // digits before the point, counting leading zeros
    int seen = 0;
    int leadingZeros = 0;
    for (; at < text.size() && text[at] != 'e'; ++at) {
        const char c = text[at];
        if (c == '.') {
            pointAfter = seen;
            continue;
        }
        ++seen;
        if (out.digits.empty() && c == '0') {
            ++leadingZeros;
            continue;
        }
        out.digits += c;
    }
    if (pointAfter < 0) {
        pointAfter = seen;
    }
    while (out.digits.size() > 1 && out.digits.back() == '0') {
        out.digits.pop_back();
    }
    int exponent = pointAfter - leadingZeros - 1;
    if (at < text.size()) {
        exponent += std::stoi(text.substr(at + 1));
    }
    out.exponent = exponent;
    return out;
}

std::string scientificText(const Decimal& d) {
    std::string out = d.negative ? "-" : "";
    out += d.digits[0];
    if (d.digits.size() > 1) {
        out += '.';
        out.append(d.digits, 1);
    }
    out += d.exponent < 0 ? "e-" : "e+";
    const int magnitude = d.exponent < 0 ? -d.exponent : d.exponent;
    if (magnitude < 10) {
        out += '0';
    }
    out += std::to_string(magnitude);
    return out;
}

/// The fixed form. A whole number is written as its exact value, which is as short as the shortest digits
/// padded with zeros and closer to the value, as the standard asks.
template <typename T> std::string fixedText(T value, const Decimal& d) {
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent >= count - 1) {
        return fmt::format("{:.0f}", value);
    }
    std::string out = d.negative ? "-" : "";
    if (d.exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out += d.digits;
    } else {
        out.append(d.digits, 0, static_cast<std::size_t>(d.exponent + 1));
        out += '.';
        out.append(d.digits, static_cast<std::size_t>(d.exponent + 1));
    }
    return out;
}

std::to_chars_result put(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) {
        return {last, std::errc::value_too_large};
    }
    std::copy(text.begin(), text.end(), first);
    return {first + text.size(), std::errc{}};
}

template <typename T> std::to_chars_result toChars(char* first, char* last, T value, FloatForm form) {
    const bool negative = std::signbit(value);
    if (std::isnan(value)) {
        return put(first, last, negative ? "-nan" : "nan");
    }
    if (std::isinf(value)) {
        return put(first, last, negative ? "-inf" : "inf");
    }
    if (value == 0) {
        const char* zero = form == FloatForm::Scientific ? "0e+00" : "0";
        return put(first, last, (negative ? std::string("-") : std::string()) + zero);
    }
    const Decimal d = shortestDigits(value);
    std::string scientific = scientificText(d);
    if (form == FloatForm::Scientific) {
        return put(first, last, scientific);
    }
    std::string fixed = fixedText(value, d);
    // The shorter of the two; the fixed form where they are as long.
    return put(first, last, fixed.size() <= scientific.size() ? fixed : scientific);
}

/// Whether the number at `first` has a non-zero digit before its exponent.
bool hasNonZeroDigit(const char* first, const char* end) {
    for (const char* at = first; at != end && *at != 'e' && *at != 'E'; ++at) {
        if (*at >= '1' && *at <= '9') {
            return true;
        }
    }
    return false;
}

template <typename T> std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    T parsed{};
    const fast_float::from_chars_result result = fast_float::from_chars(first, last, parsed);
    if (result.ec != std::errc{}) {
        return {result.ptr, result.ec};
    }
    // fast_float rounds a number beyond the type's range to infinity or zero; the standard calls it out of
    // range and leaves the value alone.
    const char* number = first != last && *first == '-' ? first + 1 : first;
    const bool numeral =
        number != last && (std::isdigit(static_cast<unsigned char>(*number)) != 0 || *number == '.');
    if (numeral && (std::isinf(parsed) || (parsed == 0 && hasNonZeroDigit(first, result.ptr)))) {
        return {result.ptr, std::errc::result_out_of_range};
    }
    value = parsed;
    return {result.ptr, std::errc{}};
}

} // namespace

std::to_chars_result FloatToChars(char* first, char* last, float value, FloatForm form) {
    return toChars(first, last, value, form);
}

std::to_chars_result FloatToChars(char* first, char* last, double value, FloatForm form) {
    return toChars(first, last, value, form);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return fromChars(first, last, value);
}

std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return fromChars(first, last, value);
}

} // namespace orbit::fill
