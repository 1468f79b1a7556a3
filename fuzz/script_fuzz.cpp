// Runner scripts: any bytes are refused with the line that is wrong, or run for a few frames over the
// Main scene without a fault.

#include "FuzzEngine.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/scene/SceneManager.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orbit::Engine& engine = orbit::fuzz::engine();
    if (engine.scenes().activeSceneName().empty()) {
        (void)engine.scenes().loadNow("Main");
    }
    orbit::HeadlessRunner runner(engine, 1.0f / 60.0f);
    if (runner.loadScript(std::string_view(reinterpret_cast<const char*>(data), size))) {
        (void)runner.run(4);
        (void)runner.dump();
    }
    engine.log().clear();
    return 0;
}
