#pragma once
/// Command line of the headless runner.

#include "platform/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orbit::sim {

struct SimOptions {
    std::string scene;        ///< scene to load first
    std::uint64_t frames = 0; ///< frames to run
    float frameSeconds = 1.0f / 60.0f;
    std::uint64_t seed = 1;
    std::string prefsFile;   ///< empty: preferences in memory only
    std::string scriptFile;  ///< empty: no script
    std::string dumpFile;    ///< "-" for standard output, empty for no dump
    std::string logFile;     ///< "-" for standard error, empty for no live log
    std::string dataDir;     ///< folder holding scenes/ and resources/; empty: the build's data folder
    bool autoplay = false;   ///< the bot starts the run and plays it
    bool untilDeath = false; ///< stop shortly after the first wall contact (answers of that frame delivered)
    bool offline = false;    ///< an offline game backend (every request fails "offline") instead of the fake
    std::string server;      ///< the game server to play against (backend and clock); empty: the fakes
    bool printCpu = false;   ///< print the CPU time the process has used once the frames have run
    bool waitAnswers =
        false;         ///< before each frame, wait (within the clients' time limits) for answers in flight
    bool help = false; ///< --help or -h: print the usage and exit 0, whatever else is given
};

/// Reads the arguments after the program name. With --help or -h anywhere, only `help` is set.
Result<SimOptions> parseSimOptions(const std::vector<std::string>& args);

extern const char* const kSimUsage;

} // namespace orbit::sim
