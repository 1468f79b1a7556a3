// Whole files read at once: every byte comes back, and what is not a readable file gives nothing rather
// than a guess at its size.

#include "platform/FileText.h"

#include "support/EngineFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace orbit::test {
namespace {

TEST(FileTextTest, EveryByteOfAFileComesBack) {
    TempDir dir;
    std::string large(200 * 1024, 'x'); // longer than any one read
    large[100] = '\0';
    large[150000] = '\xff';
    const std::string cases[] = {"", "{}", std::string("a\0b\r\n", 5), large};
    for (const std::string& text : cases) {
        dir.write("file.json", text);
        const std::optional<std::string> read = readFileText(dir.path() / "file.json");
        ASSERT_TRUE(read.has_value()) << text.size() << " bytes";
        EXPECT_EQ(*read, text) << text.size() << " bytes";
    }
}

TEST(FileTextTest, WhatIsNoReadableFileGivesNothing) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "folder.json");
    EXPECT_EQ(readFileText(dir.path() / "missing.json"), std::nullopt);
    EXPECT_EQ(readFileText(dir.path() / "folder.json"), std::nullopt);
}

TEST(FileTextTest, AFileThatGivesNoSizeIsReadToItsEnd) {
    // Files under /proc report a size of 0 and still have text.
    const std::optional<std::string> status = readFileText("/proc/self/status");
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(status->find("Name:"), std::string::npos);
}

} // namespace
} // namespace orbit::test
