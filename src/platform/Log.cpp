/*
 * Appends each line to memory, dropping the oldest in batches, then passes the stored line to the
 * sink; searches see only lines still kept.
 */
#include "platform/Log.h"

#include <algorithm>

namespace orbit {

void Log::write(LogLevel level, std::string text) {
    // Dropping a quarter at once keeps the cost of each line constant on average.
    if (lines_.size() >= kKeptLines + kKeptLines / 4) {
        // At 25000 lines the oldest 5000 go, leaving 20000 before the new one.
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(kKeptLines / 4));
    }
    lines_.push_back(LogLine{level, std::move(text)});
    if (sink_) {
        // The reference points into lines_, so count on it only until the next write or clear.
        sink_(lines_.back());
    }
}

bool Log::contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& line) { return line.text.find(fragment) != std::string::npos; });
}

std::size_t Log::count(std::string_view text) const {
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) { return line.text == text; }));
}

std::string_view Log::levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    // Reached only for a value outside the enumerators.
    return "info";
}

} // namespace orbit
