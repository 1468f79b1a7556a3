// orbitsling-bake: stores outline smooth normals in scene files, ahead of play.
//
//   orbitsling-bake [--data DIR] SCENE...
//
// Rewrites DIR/scenes/SCENE.json (DIR: the build's data folder) with the baked normals of every outline
// component that asks for them (precomputeOutline). The scene generators run it after writing a scene.

#include "effects/OutlineBaking.h"
#include "platform/scene/Engine.h"
#include "platform/systems/StandardSystems.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

enum ExitCode { kOk = 0, kFailed = 1, kUsage = 2 };

constexpr const char* kUsageText = "usage: orbitsling-bake [--data DIR] SCENE...\n";

} // namespace

int main(int argc, char** argv) {
    using namespace orbit;
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::filesystem::path dataDir = ORBIT_DATA_DIR;
    std::vector<std::string> scenes;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::cout << kUsageText;
            return kOk;
        }
        if (args[i] == "--data") {
            if (i + 1 >= args.size()) {
                std::cerr << "orbitsling-bake: --data needs a folder\n" << kUsageText;
                return kUsage;
            }
            dataDir = args[++i];
        } else if (args[i].starts_with("--")) {
            std::cerr << "orbitsling-bake: unknown option " << args[i] << "\n" << kUsageText;
            return kUsage;
        } else {
            scenes.push_back(args[i]);
        }
    }
    if (scenes.empty()) {
        std::cerr << kUsageText;
        return kUsage;
    }

    int exitCode = kOk;
    for (const std::string& scene : scenes) {
        const std::filesystem::path file = dataDir / "scenes" / (scene + ".json");
        nlohmann::ordered_json content;
        try {
            std::ifstream in(file);
            if (!in) {
                std::cerr << "orbitsling-bake: cannot read " << file.string() << "\n";
                exitCode = kFailed;
                continue;
            }
            content = nlohmann::ordered_json::parse(in);
        } catch (const nlohmann::json::exception& error) {
            std::cerr << "orbitsling-bake: " << file.string() << " is not JSON: " << error.what() << "\n";
            exitCode = kFailed;
            continue;
        }
        EngineConfig config;
        config.dataDir = dataDir;
        Engine engine(std::move(config));
        addStandardSystems(engine);
        const Result<int> baked = bakeOutlines(engine, scene, content);
        if (!baked) {
            std::cerr << "orbitsling-bake: " << baked.error() << "\n";
            exitCode = kFailed;
            continue;
        }
        // Written beside the file and renamed over it, so a failed write never leaves half a scene.
        const std::filesystem::path temporary = file.string() + ".baking";
        {
            std::ofstream out(temporary);
            out << content.dump(1) << "\n";
            if (!out) {
                std::cerr << "orbitsling-bake: cannot write " << temporary.string() << "\n";
                exitCode = kFailed;
                continue;
            }
        }
        std::filesystem::rename(temporary, file);
        std::cout << scene << ": " << baked.value() << " outline(s) baked\n";
    }
    return exitCode;
}
