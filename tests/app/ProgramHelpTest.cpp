// Every program of the game answers --help (or -h), wherever it stands among the options, with its usage
// on standard output and exit status 0, and starts nothing else.

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

namespace orbit {
namespace {

struct Ran {
    int status = -1;
    std::string out;
};

Ran runProgram(const std::string& command) {
    Ran ran;
    std::FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        return ran;
    }
    std::array<char, 4096> block{};
    for (std::size_t got = 0; (got = std::fread(block.data(), 1, block.size(), pipe)) > 0;) {
        ran.out.append(block.data(), got);
    }
    const int status = ::pclose(pipe);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

TEST(ProgramHelp, EveryProgramPrintsItsUsageAndExitsZero) {
    struct Case {
        const char* program;
        const char* arguments;
    };
    const Case cases[] = {
        {ORBIT_SIM_PATH, "--help"},
        {ORBIT_SIM_PATH, "-h"},
        {ORBIT_SIM_PATH, "--scene Main --frames 10 --help"},
        {ORBIT_DESKTOP_PATH, "--help"},
        {ORBIT_DESKTOP_PATH, "--scene Main --help"},
        {ORBIT_BAKE_PATH, "--help"},
        {ORBIT_BAKE_PATH, "Main -h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.arguments);
        const Ran ran = runProgram(std::string("'") + c.program + "' " + c.arguments);
        EXPECT_EQ(ran.status, 0);
        EXPECT_EQ(ran.out.rfind("usage: ", 0), 0u) << ran.out;
    }
}

} // namespace
} // namespace orbit
