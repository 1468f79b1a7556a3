// The engine started on a fuzzed data folder: the input is split into a project settings file and the
// wall's material file, beside the shipped scenes and the other shipped materials. Whatever they hold, the
// engine starts, logs what is wrong and loads Main over a damaged material; a settings file that is not a
// JSON object at all leaves the shipped settings, so Main must load then too.

#include "fakes/FakeServices.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Services.h"
#include "platform/systems/StandardSystems.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

/// A data folder of this process's own: the shipped scenes and materials linked in, settings and the
/// wall's material written by each input.
const fs::path& dataFolder() {
    static const fs::path folder = [] {
        const fs::path shipped = ORBIT_DATA_DIR;
        const fs::path made =
            fs::temp_directory_path() / ("orbitsling-fuzz-data-" + std::to_string(::getpid()));
        fs::remove_all(made);
        fs::create_directories(made / "resources" / "Materials");
        fs::create_directory_symlink(shipped / "scenes", made / "scenes");
        for (const auto& entry : fs::directory_iterator(shipped / "resources" / "Materials")) {
            if (entry.path().filename() != "Wall.json") {
                fs::create_symlink(entry.path(), made / "resources" / "Materials" / entry.path().filename());
            }
        }
        return made;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view settings = input.substr(0, split);
    const std::string_view wall =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    writeFile(dataFolder() / "resources" / "ProjectSettings.json", settings);
    writeFile(dataFolder() / "resources" / "Materials" / "Wall.json", wall);

    orbit::EngineConfig config;
    config.dataDir = dataFolder();
    orbit::Engine engine(std::move(config));
    orbit::addStandardSystems(engine);
    orbit::installFakeServices(orbit::Services::of(engine));
    const bool loaded = static_cast<bool>(engine.scenes().loadNow("Main"));
    const nlohmann::json parsed = nlohmann::json::parse(settings, nullptr, false);
    if (!loaded && !parsed.is_object()) {
        std::abort(); // the shipped settings stood in, yet Main did not load
    }
    for (int frame = 0; frame < 3; ++frame) {
        engine.frame(1.0f / 60.0f);
    }
    return 0;
}
