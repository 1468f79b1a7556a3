/*
 * Converts between Unix seconds and a fixed 19-character UTC text using the chrono calendar types.
 * The two functions share no state, and parsing undoes formatting for years 0 to 9999: 0 becomes
 * "1970-01-01/00:00:00", which parses back to 0.
 */
#include "server/TimeText.h"

#include <chrono>
#include <cstdio>

namespace orbit::server {

using namespace std::chrono;

std::string formatTimeText(std::int64_t unixSeconds) {
    const sys_seconds moment{seconds{unixSeconds}};
    // Floor rounds towards the past, so times before 1970 still count up from midnight: -1 falls
    // on 1969-12-31 at 23:59:59.
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss time{moment - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u/%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

std::optional<std::int64_t> parseTimeText(std::string_view text) {
    static constexpr std::string_view kShape = "dddd-dd-dd/dd:dd:dd";
    if (text.size() != kShape.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // A digit must stand exactly where the shape has 'd'. The second half catches a wrong
        // separator, such as '/' at index 4, where neither side is a digit.
        if ((kShape[i] == 'd') != digit || (kShape[i] != 'd' && text[i] != kShape[i])) {
            return std::nullopt;
        }
    }
    const auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const year_month_day date{year{number(0, 4)}, month{static_cast<unsigned>(number(5, 2))},
                              day{static_cast<unsigned>(number(8, 2))}};
    const int hour = number(11, 2);
    const int minute = number(14, 2);
    const int second = number(17, 2);
    // The digits cannot give negative numbers, so upper bounds suffice. date.ok() knows leap
    // years: 2023-02-29 is refused.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    const sys_seconds moment = sys_days{date} + hours{hour} + minutes{minute} + seconds{second};
    return moment.time_since_epoch().count();
}

} // namespace orbit::server
