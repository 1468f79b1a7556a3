#pragma once
/// A signed span of time counted in ticks of 100 nanoseconds, as the daily reward counts its wait: the
/// claim's time of day, the waiting period and what is left of it. Whole seconds are what the server's
/// clock gives; the ticks keep fractions exact where frame times would add them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orbit {

class TimeSpan {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;

    constexpr TimeSpan() = default;
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    /// Hours, minutes and seconds, each of any sign and size.
    static constexpr TimeSpan FromParts(std::int64_t hours, std::int64_t minutes, std::int64_t seconds) {
        return TimeSpan(((hours * 60 + minutes) * 60 + seconds) * kTicksPerSecond);
    }

    constexpr std::int64_t ticks() const { return ticks_; }
    /// The span in seconds, fractions included.
    constexpr double totalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }

    friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) { return TimeSpan(a.ticks_ + b.ticks_); }
    friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) { return TimeSpan(a.ticks_ - b.ticks_); }
    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

private:
    explicit constexpr TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    std::int64_t ticks_ = 0;
};

/// Reads "H:M:S" with one or two decimal digits per field, hours 0..23, minutes and seconds 0..59; nothing
/// else (no spaces, signs or fractions). None when the text is not such a time.
std::optional<TimeSpan> ParseTimeOfDay(std::string_view text);

/// The remaining-time text: "-" when negative, whole days and "." when a day or longer, "hh:mm:ss", then
/// "." and seven digits when there is a fraction of a second ("06:00:00", "1.02:03:04", "-00:00:01").
std::string FormatTimeSpan(TimeSpan span);

} // namespace orbit
