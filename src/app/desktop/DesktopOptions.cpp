/*
 * Turns the command line into a DesktopOptions in one pass over the arguments, then checks how
 * they go together. The pass stores each value as it meets it, and the first bad argument ends it
 * with an Error, so the caller never gets half-read options. Three local flags remember which kind
 * of run was asked for; after the loop they decide which combinations are allowed and pick the
 * mode. Checking there keeps the order of the arguments from mattering, and an option given twice
 * keeps its last value.
 */
#include "app/desktop/DesktopOptions.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>

namespace orbit::desktop {

using namespace client;

const char* const kDesktopUsage =
    "usage: orbitsling [--size WxH] [--fullscreen] [--scene NAME] [--data DIR] [--prefs FILE] [--seed S]\n"
    "                  [--print-stats] [--ads-fail-init] [--ads-fail-load] [--debug-overlay] [--gles]\n"
    "                  [--effects auto|full|small-bloom|no-bloom|no-msaa|plain] [--forced-frame-ms MS]\n"
    "                  [--offline | --server URL]\n"
    "       orbitsling --screenshot FILE.png --frames N [--script FILE] [--autoplay] [--size WxH] ...\n"
    "       orbitsling --benchmark-frames N [--script FILE] [--autoplay] [--size WxH] ...\n";

namespace {

constexpr int kLargestSide = 8192;

// Succeeds only when the whole text is decimal digits that fit 64 bits: from_chars takes no sign
// or leading space and reports overflow, and the end check refuses trailing text. For "12x" it
// returns false but has already put 12 in `out`, so `out` means nothing after a failure.
bool parseUnsigned(const std::string& text, std::uint64_t& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Splits at the first lower-case x: "540x960" gives 540 and 960, while "540x960x2" fails because
// "960x2" is not a number. Width and height are written only on success.
bool parseSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    std::uint64_t w = 0;
    std::uint64_t h = 0;
    if (!parseUnsigned(text.substr(0, x), w) || !parseUnsigned(text.substr(x + 1), h) || w == 0 || h == 0 ||
        w > kLargestSide || h > kLargestSide) {
        return false;
    }
    // Both sides are within 1..kLargestSide here, so the narrowing to int loses nothing.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

} // namespace

Result<DesktopOptions> parseDesktopOptions(const std::vector<std::string>& args) {
    DesktopOptions options;
    bool haveFrames = false;
    bool haveScreenshot = false;
    bool haveBenchmark = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--fullscreen") {
            options.fullscreen = true;
            continue;
        }
        if (flag == "--print-stats") {
            options.printStats = true;
            continue;
        }
        if (flag == "--ads-fail-init" || flag == "--ads-fail-load") {
            (flag == "--ads-fail-init" ? options.adsFailInit : options.adsFailLoad) = true;
            continue;
        }
        if (flag == "--gles") {
            options.gles = true;
            continue;
        }
        if (flag == "--autoplay") {
            options.autoplay = true;
            continue;
        }
        if (flag == "--debug-overlay") {
            options.debugOverlay = true;
            continue;
        }
        if (flag == "--offline") {
            options.offline = true;
            continue;
        }
        // Must name the same options as the chain below: one added only to the chain is refused as
        // unknown, and one added only here would swallow its value and do nothing.
        const bool takesValue = flag == "--size" || flag == "--scene" || flag == "--data" ||
                                flag == "--prefs" || flag == "--seed" || flag == "--screenshot" ||
                                flag == "--frames" || flag == "--script" || flag == "--benchmark-frames" ||
                                flag == "--server" || flag == "--effects" || flag == "--forced-frame-ms";
        if (!takesValue) {
            return Error{"unknown option '" + flag + "'"};
        }
        if (i + 1 >= args.size()) {
            return Error{"missing value after " + flag};
        }
        // Steps over the value so the loop does not read it as an option. It is taken as it
        // stands, even with leading dashes: "--scene --gles" asks for a scene called "--gles".
        // `flag` still refers to the option itself.
        const std::string& value = args[++i];
        if (flag == "--size") {
            if (!parseSize(value, options.width, options.height)) {
                return Error{"--size needs WIDTHxHEIGHT in pixels, each 1.." + std::to_string(kLargestSide) +
                             ", got '" + value + "'"};
            }
        } else if (flag == "--scene") {
            if (value.empty()) {
                return Error{"--scene needs a scene name"};
            }
            options.scene = value;
        } else if (flag == "--data") {
            options.dataDir = value;
        } else if (flag == "--prefs") {
            options.prefsFile = value;
        } else if (flag == "--seed") {
            if (!parseUnsigned(value, options.seed)) {
                return Error{"--seed needs a whole number, got '" + value + "'"};
            }
        } else if (flag == "--screenshot") {
            if (value.empty()) {
                return Error{"--screenshot needs a file name"};
            }
            options.screenshotFile = value;
            haveScreenshot = true;
        } else if (flag == "--frames" || flag == "--benchmark-frames") {
            // Both options fill the same field. They cannot disagree in an accepted command line,
            // because the checks after the loop refuse --frames without --screenshot, and
            // --screenshot together with --benchmark-frames.
            if (!parseUnsigned(value, options.frames) || options.frames == 0) {
                return Error{flag + " needs a whole number of frames (1 or more), got '" + value + "'"};
            }
            (flag == "--frames" ? haveFrames : haveBenchmark) = true;
        } else if (flag == "--script") {
            options.scriptFile = value;
        } else if (flag == "--effects") {
            // "auto" maps to no level, which is also the default, so a later "--effects auto"
            // undoes an earlier fixed one.
            const std::pair<const char*, std::optional<EffectsLevel>> levels[] = {
                {"auto", std::nullopt},
                {"full", EffectsLevel::Full},
                {"small-bloom", EffectsLevel::SmallBloom},
                {"no-bloom", EffectsLevel::NoBloom},
                {"no-msaa", EffectsLevel::NoMultisample},
                {"plain", EffectsLevel::Plain}};
            const auto* found = std::find_if(std::begin(levels), std::end(levels),
                                             [&](const auto& level) { return value == level.first; });
            if (found == std::end(levels)) {
                return Error{"--effects needs auto, full, small-bloom, no-bloom, no-msaa or plain, got '" +
                             value + "'"};
            }
            options.effects = found->second;
        } else if (flag == "--forced-frame-ms") {
            std::uint64_t milliseconds = 0;
            if (!parseUnsigned(value, milliseconds) || milliseconds == 0 || milliseconds > 10000) {
                return Error{"--forced-frame-ms needs a whole number of milliseconds, 1..10000, got '" +
                             value + "'"};
            }
            // Kept in seconds, so 50 becomes 0.05. Zero was refused above because 0 in this field
            // means that no time is forced.
            options.forcedFrameSeconds = static_cast<double>(milliseconds) / 1000.0;
        } else if (flag == "--server") {
            if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
                return Error{"--server needs an http:// or https:// address, got '" + value + "'"};
            }
            options.server = value;
        }
    }
    if (haveScreenshot && haveBenchmark) {
        return Error{"--screenshot and --benchmark-frames cannot be combined"};
    }
    // The two must come together or not at all. "--benchmark-frames 100 --frames 5" also ends
    // here, since --frames counts only for a screenshot.
    if (haveScreenshot != haveFrames) {
        return Error{haveScreenshot ? "--screenshot needs --frames N"
                                    : "--frames goes with --screenshot FILE"};
    }
    if (!options.scriptFile.empty() && !haveScreenshot && !haveBenchmark) {
        return Error{"--script goes with --screenshot or --benchmark-frames"};
    }
    if (options.autoplay && !haveScreenshot && !haveBenchmark) {
        return Error{"--autoplay goes with --screenshot or --benchmark-frames"};
    }
    // A fixed level leaves nothing for a frame time to steer; "auto" passes because it leaves
    // `effects` empty.
    if (options.effects && options.forcedFrameSeconds > 0) {
        return Error{"--forced-frame-ms goes with --effects auto"};
    }
    if (options.offline && !options.server.empty()) {
        return Error{"--offline and --server cannot be combined"};
    }
    options.mode = haveScreenshot ? RunMode::Screenshot : haveBenchmark ? RunMode::Benchmark : RunMode::Play;
    return options;
}

} // namespace orbit::desktop
