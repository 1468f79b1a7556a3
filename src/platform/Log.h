#pragma once
/// The engine log: single lines that components write to report progress and
/// failures. At least the latest kKeptLines lines are kept in memory (tests and the state
/// dump read them), so hours of play never grow it without end; when a sink is
/// set, every line is also written out as it arrives. The text of a dropped line is kept
/// as room for a later one, so that once the log is full a line costs no allocation.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orbit {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level = LogLevel::Info; ///< how serious the line is
    std::string text;                ///< the line as written, with no level prefix
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    /// How many of the latest lines stay in memory; older ones are dropped a batch at a time.
    static constexpr std::size_t kKeptLines = 20000;

    /// Appends an informational line (components' own progress and outcome lines).
    void info(std::string_view text) { write(LogLevel::Info, text); }
    /// Appends a warning (recoverable engine problems).
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    /// Appends an error (bad data, failed loads).
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    /// All lines written so far, oldest first.
    const std::vector<LogLine>& lines() const { return lines_; }
    /// True when some line's text contains the fragment.
    bool contains(std::string_view fragment) const;
    /// Number of lines whose text equals the text exactly.
    std::size_t count(std::string_view text) const;
    void clear() { lines_.clear(); }

    /// Sets where lines also go as they are written (a file, the terminal); empty for none.
    void setSink(Sink sink) { sink_ = std::move(sink); }

    static std::string_view levelName(LogLevel level);

private:
    std::vector<LogLine> lines_;
    /// Texts of dropped lines, their storage kept for the lines to come.
    std::vector<std::string> spare_;
    Sink sink_;
};

} // namespace orbit
