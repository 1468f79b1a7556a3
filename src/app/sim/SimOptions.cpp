/*
 * Turns the headless runner's command-line words into a SimOptions, or into an Error whose text
 * names the offending flag or value. A first pass looks only for help; a second walks the words in
 * order, switches standing alone and other flags taking the next word. Checks that concern several
 * flags or a missing one wait until the walk is done, so flag order does not matter.
 */
#include "app/sim/SimOptions.h"

#include "platform/NumberText.h"

#include <charconv>

namespace orbit::sim {

const char* const kSimUsage =
    "usage: orbitsling-sim --scene NAME --frames N [--dt SECONDS] [--seed S] [--prefs FILE]\n"
    "                      [--script FILE] [--dump FILE|-] [--log FILE|-] [--data DIR]\n"
    "                      [--autoplay] [--until-death] [--offline | --server URL [--wait-answers]]\n"
    "                      [--print-cpu]\n";

namespace {

// Succeeds only if the whole text is decimal digits that fit 64 bits: "12x" stops at the x, so end
// falls short, while "", "-3" and " 5" fail outright.
bool parseUnsigned(const std::string& text, std::uint64_t& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

Result<SimOptions> parseSimOptions(const std::vector<std::string>& args) {
    SimOptions options;
    // Help wins over any mistake elsewhere, and even where the word stands as another flag's
    // value.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return options;
        }
    }
    // Kept apart from the number because 0 is an accepted frame count.
    bool haveFrames = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // A new switch must join both this test and the chain below, whose last arm takes whatever
        // is left as --wait-answers.
        if (flag == "--autoplay" || flag == "--until-death" || flag == "--offline" || flag == "--print-cpu" ||
            flag == "--wait-answers") {
            (flag == "--autoplay"      ? options.autoplay
             : flag == "--until-death" ? options.untilDeath
             : flag == "--offline"     ? options.offline
             : flag == "--print-cpu"   ? options.printCpu
                                       : options.waitAnswers) = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            return Error{"missing value after " + flag};
        }
        // The extra step of i keeps the value from being read as a flag; a repeated flag
        // overwrites the earlier value.
        const std::string& value = args[++i];
        if (flag == "--scene") {
            options.scene = value;
        } else if (flag == "--frames") {
            if (!parseUnsigned(value, options.frames)) {
                return Error{"--frames needs a whole number, got '" + value + "'"};
            }
            haveFrames = true;
        } else if (flag == "--dt") {
            const auto seconds = ParseFloat(value);
            // Written as a negated comparison so that NaN is refused too.
            if (!seconds || !(*seconds > 0.0f)) {
                return Error{"--dt needs a positive number of seconds, got '" + value + "'"};
            }
            options.frameSeconds = *seconds;
        } else if (flag == "--seed") {
            if (!parseUnsigned(value, options.seed)) {
                return Error{"--seed needs a whole number, got '" + value + "'"};
            }
        } else if (flag == "--prefs") {
            options.prefsFile = value;
        } else if (flag == "--script") {
            options.scriptFile = value;
        } else if (flag == "--dump") {
            options.dumpFile = value;
        } else if (flag == "--log") {
            options.logFile = value;
        } else if (flag == "--data") {
            options.dataDir = value;
        } else if (flag == "--server") {
            // rfind from position 0 can match only at the start, making this a case-sensitive
            // prefix test.
            if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
                return Error{"--server needs an http:// or https:// address, got '" + value + "'"};
            }
            options.server = value;
        } else {
            return Error{"unknown option " + flag};
        }
    }
    if (options.scene.empty()) {
        return Error{"--scene is required"};
    }
    if (!haveFrames) {
        return Error{"--frames is required"};
    }
    if (options.offline && !options.server.empty()) {
        return Error{"--offline and --server cannot be combined"};
    }
    return options;
}

} // namespace orbit::sim
