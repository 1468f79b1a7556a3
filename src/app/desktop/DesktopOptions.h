#pragma once
/// The desktop game's command line.
///
///   orbitsling [--size WxH] [--fullscreen] [--scene NAME] [--data DIR] [--prefs FILE] [--seed S]
///              [--print-stats] [--ads-fail-init] [--ads-fail-load] [--debug-overlay]
///              [--effects auto|full|small-bloom|no-bloom|no-msaa] [--forced-frame-ms MS]
///              [--offline | --server URL]
///   orbitsling --screenshot FILE --frames N [--script FILE] [--autoplay] [--size WxH] ...
///   orbitsling --benchmark-frames N [--script FILE] [--autoplay] [--size WxH] ...
///
/// Played normally the game keeps its preferences in the user's data folder. A screenshot run draws N
/// frames of 1/60 s off screen and saves the last as a PNG; a benchmark run draws N such frames in the
/// window as fast as it can and prints draw calls and frame times. With --autoplay the headless runner's
/// bot flies the rocket (the script still starts the run, e.g. by clicking the start button). Both keep
/// preferences in memory unless
/// --prefs names a file, so their pictures and timings do not depend on the player's saved game.
/// --ads-fail-init and --ads-fail-load make the house adverts answer as an advertising network that is
/// down would: initialising fails, or every load fails.
/// --debug-overlay starts with the debug overlay (the hover car's rays) on; F3 switches it in any mode.
/// --effects fixes which costly passes run; "auto" (the default) lets the game turn them down while frames
/// run long, measured when playing and in benchmarks; --forced-frame-ms makes it see that frame time
/// instead, in any mode (screenshots too), so its choices can be checked.

#include "app/client/EffectsGovernor.h"
#include "platform/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orbit::desktop {

enum class RunMode { Play, Screenshot, Benchmark };

struct DesktopOptions {
    RunMode mode = RunMode::Play;
    int width = 540;            ///< window (or picture) width in pixels
    int height = 960;           ///< window (or picture) height in pixels
    bool fullscreen = false;    ///< start in full screen (F11 toggles)
    std::string scene = "Main"; ///< the scene loaded first
    std::string dataDir;        ///< holds scenes/ and resources/; empty: the build's data folder
    std::string prefsFile;      ///< empty: the user's data folder when playing, memory otherwise
    std::uint64_t seed = 1;     ///< seed of the game's random draws
    std::string screenshotFile; ///< Screenshot: where the PNG goes
    std::uint64_t frames = 0;   ///< Screenshot or Benchmark: frames to draw
    std::string scriptFile;     ///< Screenshot or Benchmark: a headless-runner script; empty for none
    bool autoplay = false;      ///< Screenshot or Benchmark: the bot holds and releases the pointer
    bool printStats = false;    ///< Play: print draw calls and frame rate once a second
    bool adsFailInit = false;   ///< the house adverts' initialisation fails
    bool adsFailLoad = false;   ///< every house advert fails to load
    bool debugOverlay = false;  ///< start with the debug overlay on
    bool gles = false;          ///< draw through OpenGL ES 3.0 only, as phones do
    std::optional<client::EffectsLevel> effects; ///< fixed effects; empty: turned down as frames need
    double forcedFrameSeconds = 0; ///< > 0: the frame time the effects follow instead of the measured one
    bool offline = false;          ///< Play: no game server; every backend request fails "offline"
    std::string server; ///< the game server (backend and clock); empty: the project setting when playing,
                        ///< none in a screenshot or benchmark run
};

/// Reads the arguments after the program name; the error says which argument is wrong and why.
Result<DesktopOptions> parseDesktopOptions(const std::vector<std::string>& args);

extern const char* const kDesktopUsage;

} // namespace orbit::desktop
