// The log keeps the latest lines in memory, never all of them, and its sink still sees every line.

#include "platform/Log.h"

#include <gtest/gtest.h>
#include <string>

namespace orbit {
namespace {

TEST(LogTest, MemoryHoldsTheLatestLinesWhileTheSinkSeesEveryOne) {
    Log log;
    std::size_t sunk = 0;
    log.setSink([&](const LogLine&) { ++sunk; });
    const std::size_t written = Log::kKeptLines * 3 + 7;
    for (std::size_t i = 0; i < written; ++i) {
        log.info("line " + std::to_string(i));
    }
    EXPECT_EQ(sunk, written);
    EXPECT_GE(log.lines().size(), Log::kKeptLines);
    EXPECT_LE(log.lines().size(), Log::kKeptLines + Log::kKeptLines / 4);
    EXPECT_EQ(log.lines().back().text, "line " + std::to_string(written - 1));
    const std::size_t firstKept = written - log.lines().size();
    EXPECT_EQ(log.lines().front().text, "line " + std::to_string(firstKept)) << "kept lines stay in order";
}

TEST(LogTest, LinesWrittenIntoTheRoomOfDroppedOnesReadAsWritten) {
    // Long and short lines by turns, past several drops: a recycled text of another length must hold
    // exactly the new line, with its level.
    Log log;
    const std::string longTail(100, 'x');
    auto textOf = [&](std::size_t i) {
        return i % 3 == 0 ? "long " + std::to_string(i) + longTail : "s" + std::to_string(i);
    };
    const std::size_t written = Log::kKeptLines * 3 + 11;
    for (std::size_t i = 0; i < written; ++i) {
        log.write(i % 2 == 0 ? LogLevel::Info : LogLevel::Warning, textOf(i));
    }
    const std::size_t firstKept = written - log.lines().size();
    for (std::size_t k = 0; k < log.lines().size(); ++k) {
        const std::size_t i = firstKept + k;
        ASSERT_EQ(log.lines()[k].text, textOf(i)) << "line " << i;
        ASSERT_EQ(log.lines()[k].level, i % 2 == 0 ? LogLevel::Info : LogLevel::Warning) << "line " << i;
    }
}

} // namespace
} // namespace orbit
