// Scene files: any bytes either build a scene that then runs a few frames, or are a load error; the
// scene that was running before keeps running: a refused file leaves the same scene with the same objects,
// and its frames go on.

#include "FuzzEngine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("orbitsling-fuzz-scene-" + std::to_string(::getpid()) + ".json");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    orbit::Engine& engine = orbit::fuzz::engine();
    if (engine.scenes().activeSceneName().empty()) {
        (void)engine.scenes().loadNow("Main");
    }
    const std::string before = engine.scenes().activeSceneName();
    const std::size_t objectsBefore = engine.scene().objects().size();
    const bool loaded = static_cast<bool>(engine.scenes().loadFile(file, "Fuzz"));
    if (!loaded &&
        (engine.scenes().activeSceneName() != before || engine.scene().objects().size() != objectsBefore)) {
        std::abort(); // a refused file replaced or changed the running scene
    }
    for (int frame = 0; frame < 3; ++frame) {
        engine.frame(1.0f / 60.0f);
    }
    engine.log().clear();
    return 0;
}
