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

} // namespace
} // namespace orbit
