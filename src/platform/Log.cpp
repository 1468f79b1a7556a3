#include "platform/Log.h"

#include <algorithm>

namespace orbit {

void Log::write(LogLevel level, std::string_view text) {
    // Dropping a quarter at once keeps the cost of each line constant on average.
    constexpr std::size_t kDropped = kKeptLines / 4;
    if (lines_.size() >= kKeptLines + kDropped) {
        spare_.reserve(kDropped);
        for (std::size_t i = 0; i < kDropped && spare_.size() < kDropped; ++i) {
            spare_.push_back(std::move(lines_[i].text));
        }
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(kDropped));
    }
    std::string stored;
    if (!spare_.empty()) {
        stored = std::move(spare_.back());
        spare_.pop_back();
    } else {
        // A new line's text gets room for most lines a game writes, so that once it is recycled any of
        // them fits without a new allocation, however the short and long lines are shuffled.
        constexpr std::size_t kLineRoom = 48;
        stored.reserve(std::max(kLineRoom, text.size()));
    }
    stored.assign(text);
    lines_.push_back(LogLine{level, std::move(stored)});
    if (sink_) {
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
