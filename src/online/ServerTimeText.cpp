/*
 * Turns server date and time text into parts, a comparable number or a normal form, and reports
 * text that does not fit through the return value. DateNumber checks only that the joined fields
 * form a whole number, while ReadDateTime checks the calendar and the clock too. ReadDateTime eats
 * the text from the front: its helpers remove what they matched from one view, so the order of the
 * calls is the accepted format.
 */
#include "online/ServerTimeText.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <limits>

namespace orbit {
namespace {

// std::isspace is undefined for negative values other than EOF, and a plain char above 0x7F can be
// negative, hence the cast.
bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

/// Exactly `digits` decimal digits at the front of `text`, consumed.
std::optional<int> takeDigits(std::string_view& text, std::size_t digits) {
    // On failure the view is left as it was; it moves on only once all the digits have matched.
    if (text.size() < digits) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
    }
    text.remove_prefix(digits);
    return value;
}

// Leaves the text untouched on a mismatch, so a caller can try another character next.
bool take(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

// The month must already be 1 to 12, as it indexes the table. By the leap rule 2000 has a 29
// February and 1900 does not.
int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

} // namespace

std::vector<std::string> SplitText(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    while (true) {
        const std::size_t at = text.find(separator, begin);
        if (at == std::string_view::npos) {
            // begin may equal the size here, which substr allows: "a/" gives "a" and an empty
            // part.
            parts.emplace_back(text.substr(begin));
            return parts;
        }
        parts.emplace_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
}

// The number grows with the calendar only while months and days have two digits: "2024-5-1" gives
// 202451, less than 20240501. Fields after the third are ignored.
Result<std::int32_t> DateNumber(std::string_view dateText) {
    const std::vector<std::string> fields = SplitText(dateText, '-');
    if (fields.size() < 3) {
        return Error{"the date '" + std::string(dateText) + "' does not have three fields separated by '-'"};
    }
    const std::string joined = fields[0] + fields[1] + fields[2];
    std::string_view digits = trimmed(joined);
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1); // from_chars takes a minus sign but no plus
    }
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The end test rejects text that only begins with a number, such as "2024 0501" from a date
    // with a space inside; the error code covers values beyond 32 bits.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return Error{"the date '" + std::string(dateText) + "' does not read as a date number ('" + joined +
                     "' is not a 32-bit whole number)"};
    }
    return number;
}

std::optional<std::string> ReadDateTime(std::string_view text) {
    std::string_view rest = trimmed(text);
    const std::optional<int> year = takeDigits(rest, 4);
    if (!year || rest.empty() || (rest.front() != '-' && rest.front() != '/')) {
        return std::nullopt;
    }
    // The second separator must equal the first, so "2024-05/01" is refused.
    const char dateSeparator = rest.front();
    rest.remove_prefix(1);
    const std::optional<int> month = takeDigits(rest, 2);
    if (!month || !take(rest, dateSeparator)) {
        return std::nullopt;
    }
    const std::optional<int> day = takeDigits(rest, 2);
    // The month range is tested before daysInMonth runs, which keeps its table index valid.
    if (!day || *year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month)) {
        return std::nullopt;
    }
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!rest.empty()) {
        if (!take(rest, ' ') && !take(rest, 'T')) {
            return std::nullopt;
        }
        const std::optional<int> h = takeDigits(rest, 2);
        if (!h || !take(rest, ':')) {
            return std::nullopt;
        }
        const std::optional<int> m = takeDigits(rest, 2);
        if (!m) {
            return std::nullopt;
        }
        // Starts at 0 so that "12:30" is accepted. A colon without two digits after it, as in
        // "12:30:", makes it empty and the text is refused.
        std::optional<int> s = 0;
        if (take(rest, ':')) {
            s = takeDigits(rest, 2);
        }
        if (!s || !rest.empty() || *h > 23 || *m > 59 || *s > 59) {
            return std::nullopt;
        }
        hour = *h;
        minute = *m;
        second = *s;
    }
    char out[48]; // room for any int in every field, which the compiler cannot rule out
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", *year, *month, *day, hour, minute,
                  second);
    return std::string(out);
}

} // namespace orbit
