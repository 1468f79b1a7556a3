/*
 * Runs the built sim as a child process through the shell and looks things up in the JSON it
 * dumps. The lookups scan the dump's arrays and return the first match; the references they hand
 * out point into the SimRun and must not outlive it.
 */
#include "support/ShippedSim.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>

namespace orbit::test {
namespace {

using json = nlohmann::json;

// Single quotes keep the shell from splitting a path at spaces or expanding a $ in it.
std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

} // namespace

const json& SimRun::object(std::string_view path) const {
    for (const json& object : dump.at("objects")) {
        if (object.at("path") == path) {
            return object;
        }
    }
    throw std::runtime_error("no object " + std::string(path) + " in the dump");
}

const json& SimRun::fields(std::string_view path, std::string_view type) const {
    for (const json& component : object(path).at("components")) {
        if (component.at("type") == type) {
            return component.at("fields");
        }
    }
    throw std::runtime_error("no " + std::string(type) + " on " + std::string(path) + " in the dump");
}

float SimRun::pref(std::string_view key) const {
    for (const json& pref : dump.at("prefs")) {
        if (pref.at("key") == key) {
            return pref.at("value").get<float>();
        }
    }
    return 0.0f;
}

bool SimRun::logHas(std::string_view text) const {
    const json& lines = dump.at("log");
    return std::any_of(lines.begin(), lines.end(), [&](const json& line) { return line.at("text") == text; });
}

float SimRun::fieldOfView(std::string_view cameraPath) const {
    for (const json& camera : dump.at("engine").at("cameras")) {
        if (camera.at("path") == cameraPath) {
            return camera.at("fieldOfView").get<float>();
        }
    }
    throw std::runtime_error("no camera " + std::string(cameraPath) + " in the dump's engine state");
}

SimRun runShippedSim(const TempDir& folder, const std::string& options, std::string_view script) {
    const std::filesystem::path dumpFile = folder.path() / "dump.json";
    // A dump left by an earlier run in the same folder would otherwise pass for this run's result
    // if the sim wrote none.
    std::filesystem::remove(dumpFile);
    std::string command = quoted(ORBIT_SIM_PATH) + " --data " + quoted(ORBIT_DATA_DIR) + " --dump " +
                          quoted(dumpFile) + " " + options;
    if (!script.empty()) {
        folder.write("script.jsonl", script);
        command += " --script " + quoted(folder.path() / "script.jsonl");
    }
    command += " 2> " + quoted(folder.path() / "stderr.txt");
    const int status = std::system(command.c_str());
    SimRun run;
    // std::system returns a wait status that has to be unpacked; -1 stands for anything but a
    // normal exit.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(dumpFile);
    if (in) {
        // With exceptions off, malformed JSON gives a discarded value. If there is no file the
        // dump stays null; in both cases the lookups throw.
        run.dump = json::parse(in, nullptr, false);
    }
    return run;
}

} // namespace orbit::test
