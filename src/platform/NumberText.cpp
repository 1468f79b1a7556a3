#include "platform/NumberText.h"

#include "platform/compat/FloatChars.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace orbit {

namespace {

// Decimal exponents written out in full; outside this the digits would be mostly padding zeros.
constexpr int kLowestPositionalExponent = -5;
constexpr int kFirstExponentialExponent = 15;

template <typename T> std::string shortestText(T value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    if (value == 0) {
        // Covers -0: a signed zero means nothing to a player reading a score or a timer.
        return "0";
    }
    // The scientific form carries exactly the shortest round-trip digits; the plain form of
    // to_chars may instead prefer "1e+05" over "100000" for being shorter, or print every digit
    // of a large float's exact value. So take the digits from here and place the point ourselves.
    char buffer[64];
    const auto result = FloatToChars(buffer, buffer + sizeof buffer, value, FloatForm::Scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    const bool negative = text.front() == '-';
    int exponent = 0;
    const std::string_view exponentText = text.substr(text[e + 1] == '+' ? e + 2 : e + 1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    if (exponent < kLowestPositionalExponent || exponent >= kFirstExponentialExponent) {
        return std::string(text);
    }

    std::string digits;
    for (const char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
        if (c != '.') {
            digits += c;
        }
    }
    const int count = static_cast<int>(digits.size());
    std::string out = negative ? "-" : "";
    if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    } else if (exponent + 1 >= count) {
        out += digits;
        out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
    } else {
        out.append(digits, 0, static_cast<std::size_t>(exponent + 1));
        out += '.';
        out.append(digits, static_cast<std::size_t>(exponent + 1));
    }
    return out;
}

} // namespace

std::string NumberText(float value) {
    return shortestText(value);
}

std::string NumberText(double value) {
    return shortestText(value);
}

std::string NumberText(int value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, result.ptr};
}

std::optional<float> ParseFloat(std::string_view text) {
    float value = 0;
    const char* end = text.data() + text.size();
    const auto result = FloatFromChars(text.data(), end, value);
    // from_chars also reads "inf" and "nan", which are not numbers anyone should type or save.
    if (result.ec != std::errc{} || result.ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace orbit
