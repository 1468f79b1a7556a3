/*
 * Converts clock text to a TimeSpan and a TimeSpan to display text. Parsing splits at colons into
 * exactly three fields, checks each one's digits and range, and only then builds the span;
 * formatting divides the unsigned magnitude and puts the sign in front. The two are not inverses:
 * a day part, sign or fraction that formatting writes is refused by parsing.
 */
#include "online/TimeSpan.h"

#include <array>
#include <cstdio>

namespace orbit {
namespace {

/// One field of one or two decimal digits, at most `largest`.
std::optional<int> readField(std::string_view field, int largest) {
    // Two digits at most keep the value below 100, so the sum cannot overflow. The empty middle
    // field of "12::30" is refused here too.
    if (field.empty() || field.size() > 2) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (value > largest) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<TimeSpan> ParseTimeOfDay(std::string_view text) {
    std::array<std::string_view, 3> fields;
    std::size_t count = 0;
    std::size_t begin = 0;
    while (true) {
        const std::size_t colon = text.find(':', begin);
        // Checked before the store, so the index stays within 0..2.
        if (count == fields.size()) {
            return std::nullopt; // a fourth field
        }
        // With no colon left, npos as the length takes the rest of the text; "6:05:" thus yields
        // an empty third field, which readField refuses.
        fields[count++] = text.substr(begin, colon == std::string_view::npos ? colon : colon - begin);
        if (colon == std::string_view::npos) {
            break;
        }
        begin = colon + 1;
    }
    if (count != fields.size()) {
        return std::nullopt;
    }
    const std::optional<int> hours = readField(fields[0], 23);
    const std::optional<int> minutes = readField(fields[1], 59);
    const std::optional<int> seconds = readField(fields[2], 59);
    if (!hours || !minutes || !seconds) {
        return std::nullopt;
    }
    return TimeSpan::FromParts(*hours, *minutes, *seconds);
}

std::string FormatTimeSpan(TimeSpan span) {
    const bool negative = span.ticks() < 0;
    // Magnitude as unsigned, so the most negative span has one too.
    const std::uint64_t ticks =
        negative ? 0 - static_cast<std::uint64_t>(span.ticks()) : static_cast<std::uint64_t>(span.ticks());
    constexpr std::uint64_t kSecond = TimeSpan::kTicksPerSecond;
    const std::uint64_t fraction = ticks % kSecond;
    const std::uint64_t wholeSeconds = ticks / kSecond;
    // 93784 seconds give 1 day, 26 % 24 = 2 hours, 1563 % 60 = 3 minutes and 4 seconds:
    // "1.02:03:04".
    const std::uint64_t days = wholeSeconds / 86400;
    const std::uint64_t hours = wholeSeconds / 3600 % 24;
    const std::uint64_t minutes = wholeSeconds / 60 % 60;
    const std::uint64_t seconds = wholeSeconds % 60;

    std::string text = negative ? "-" : "";
    if (days > 0) {
        text += std::to_string(days) + ".";
    }
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02u:%02u:%02u", static_cast<unsigned>(hours),
                  static_cast<unsigned>(minutes), static_cast<unsigned>(seconds));
    text += clock;
    if (fraction > 0) {
        char digits[16];
        // The leading zeros hold the decimal place: 1 tick prints as ".0000001".
        std::snprintf(digits, sizeof digits, ".%07u", static_cast<unsigned>(fraction));
        text += digits;
    }
    return text;
}

} // namespace orbit
