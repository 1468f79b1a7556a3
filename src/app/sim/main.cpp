// orbitsling-sim: the game with no window, for tests, benchmarks and checks.

#include "app/sim/Autoplay.h"
#include "app/sim/QuickExit.h"
#include "app/sim/SimOptions.h"
#include "fakes/FakeServices.h"
#include "fakes/script/ServiceActions.h"
#include "platform/NumberText.h"
#include "platform/audio/Audio.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Services.h"
#include "platform/systems/StandardSystems.h"
#include "run/PointTrigger.h"
#include "run/WallTouch.h"
#include "services/HouseAdsClient.h"
#include "services/OfflineBackend.h"
#include "services/ServerServices.h"
#include "state/PrefKeys.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

namespace {

enum ExitCode { kOk = 0, kSceneFailed = 1, kUsage = 2, kScriptFailed = 3, kIoFailed = 4 };
/// The longest a request of the real clients may take (the HTTP transport's own limit, which is above the
/// backend's), and a second more: --wait-answers never waits past it.
constexpr std::chrono::milliseconds kLongestAnswer{61'000};

} // namespace

int main(int argc, char** argv) {
    using namespace orbit;
    const std::vector<std::string> args(argv + 1, argv + argc);
    Result<sim::SimOptions> parsed = sim::parseSimOptions(args);
    if (!parsed) {
        std::cerr << "orbitsling-sim: " << parsed.error() << "\n" << sim::kSimUsage;
        return kUsage;
    }
    const sim::SimOptions& options = parsed.value();
    if (options.help) {
        std::cout << sim::kSimUsage;
        return kOk;
    }

    EngineConfig config;
    config.seed = options.seed;
    config.prefsFile = options.prefsFile;
    config.dataDir = options.dataDir;
    config.serverUrl = options.server;
    Engine engine(std::move(config));
    addStandardSystems(engine);
    installFakeServices(Services::of(engine));
    // Nothing hears the runner: its sounds play as game state and their samples are never made.
    Audio::of(engine).setListening(false);

    // Every line goes to the --log destination, the ones written while the engine started too. Without
    // --log, warnings and errors still reach stderr, so that a save that cannot be written is never silent.
    std::unique_ptr<std::ofstream> logFile;
    auto writeLine = [](std::ostream& out, const LogLine& line) {
        out << "[" << Log::levelName(line.level) << "] " << line.text << "\n" << std::flush;
    };
    if (options.logFile == "-") {
        engine.log().setSink([writeLine](const LogLine& line) { writeLine(std::cerr, line); });
    } else if (!options.logFile.empty()) {
        logFile = std::make_unique<std::ofstream>(options.logFile);
        if (!*logFile) {
            std::cerr << "orbitsling-sim: cannot write the log file " << options.logFile << "\n";
            return kIoFailed;
        }
        engine.log().setSink([writeLine, &file = *logFile](const LogLine& line) { writeLine(file, line); });
    } else {
        engine.log().setSink([writeLine](const LogLine& line) {
            if (line.level != LogLevel::Info) {
                writeLine(std::cerr, line);
            }
        });
    }
    for (const LogLine& line : engine.log().lines()) {
        writeLine(std::cerr, line);
        if (logFile) {
            writeLine(*logFile, line);
        }
    }

    HeadlessRunner runner(engine, options.frameSeconds);
    addServiceActions(runner);
    if (!options.scriptFile.empty()) {
        if (Status status = runner.loadScriptFile(options.scriptFile); !status) {
            std::cerr << "orbitsling-sim: " << status.error() << "\n";
            return kScriptFailed;
        }
    }
    // The bot's runs show the desktop game's own adverts, answered at once and closing themselves; it is set
    // before the scene loads, so the scene's advert set-up reaches it.
    HouseAdsClient* houseAds = nullptr;
    if (options.autoplay) {
        auto client = std::make_unique<HouseAdsClient>(engine, HouseAdsSettings::instant());
        houseAds = client.get();
        Services::of(engine).setAds(std::move(client));
    }
    if (Status status = engine.scenes().loadNow(options.scene); !status) {
        std::cerr << "orbitsling-sim: " << status.error() << "\n";
        return kSceneFailed;
    }
    if (!options.server.empty()) {
        // The guest identity sits beside the preferences; with preferences in memory it lasts this run.
        const std::filesystem::path identity =
            options.prefsFile.empty() ? std::filesystem::path()
                                      : std::filesystem::path(options.prefsFile).parent_path() / kGuestIdFile;
        installServerServices(engine, identity);
    } else if (options.offline || options.autoplay) {
        Services& services = Services::of(engine);
        services.setBackend(std::make_unique<OfflineBackend>(services.queue()));
    }
    sim::Autoplay bot;
    if (options.autoplay || options.waitAnswers) {
        runner.setBeforeFrame([&] {
            if (options.waitAnswers) {
                // Every answer on its way is in before the frame that delivers it, so the run gives the
                // same frames however fast the machine and the server are.
                Services::of(engine).queue().waitForAnswers(kLongestAnswer);
            }
            if (options.autoplay) {
                // The bot taps the start button as a player would, then flies.
                houseAds->update();
                bot.beforeFrame(engine);
            }
        });
    }
    if (options.untilDeath) {
        // Two frames after the first wall contact, so the answers to that frame's requests are in the log.
        runner.setStopCondition([&engine, framesSinceDeath = std::uint64_t{0}]() mutable {
            const WallTouch* touch = engine.scene().findObjectOfType<WallTouch>();
            if (touch != nullptr && touch->shake) {
                ++framesSinceDeath;
            }
            return framesSinceDeath > 2;
        });
    }
    const Status outcome = runner.run(options.frames);
    if (options.printCpu) {
        // Taken before anything is saved or written: with one frame, this is what a start costs up to the
        // first frame, exec and loading of the libraries included.
        std::cout << "cpu_us_after_frames "
                  << std::llround(1e6 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC) << "\n";
    }
    engine.prefs().flush();

    if (options.autoplay) {
        // A few lines for people watching the demo; the dump has the whole state.
        const PointTrigger* points = engine.scene().findObjectOfType<PointTrigger>();
        const WallTouch* touch = engine.scene().findObjectOfType<WallTouch>();
        const float score = points != nullptr ? points->PointScore : 0.0f;
        std::cout << "The bot played " << std::lround(engine.time().time()) << " s of game time"
                  << (touch != nullptr && touch->shake ? " and its last run ended at a wall.\n" : ".\n")
                  << "  Score     " << NumberText(score)
                  << "\n"
                  // The stored best takes a run's score only when it ends; a run still going counts too.
                  << "  Best      " << NumberText(std::max(score, engine.prefs().getFloat(keys::kHighscore)))
                  << "\n"
                  << "  Crystals  " << NumberText(engine.prefs().getFloat(keys::kCrystal)) << "\n"
                  << "  Turns     " << bot.turnsMade() << "\n";
    }
    if (options.dumpFile == "-") {
        runner.writeDump(std::cout);
        std::cout << "\n";
    } else if (!options.dumpFile.empty()) {
        std::ofstream out(options.dumpFile);
        runner.writeDump(out);
        out << "\n";
        if (!out) {
            std::cerr << "orbitsling-sim: cannot write " << options.dumpFile << "\n";
            return kIoFailed;
        }
    }
    if (!outcome) {
        std::cerr << "orbitsling-sim: " << outcome.error() << "\n";
    }
    const int code = outcome ? kOk : kScriptFailed;
    // With a server, requests still on their way finish while the engine is torn down, so that run keeps
    // the teardown; the preferences are saved and every line is written by now.
    if (options.server.empty()) {
        if (logFile) {
            logFile->flush();
        }
        return sim::finishProcess(code);
    }
    return code;
}
