/*
 * Builds the shared engine on the first call and replaces it after a quit; replacement destroys
 * the old one, so callers fetch the reference again for each input.
 */
#include "FuzzEngine.h"

#include "fakes/FakeServices.h"
#include "platform/services/Services.h"
#include "platform/systems/StandardSystems.h"

#include <memory>

namespace orbit::fuzz {

Engine& engine() {
    static std::unique_ptr<Engine> current;
    if (current == nullptr || current->hasQuit()) {
        EngineConfig config;
        config.dataDir = ORBIT_DATA_DIR;
        current = std::make_unique<Engine>(std::move(config));
        addStandardSystems(*current);
        installFakeServices(Services::of(*current));
    }
    return *current;
}

} // namespace orbit::fuzz
