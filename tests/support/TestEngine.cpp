/*
 * Builds test engines by adding the standard systems and then installing the fake services, so
 * callers receive an engine with both in place.
 */
#include "support/TestEngine.h"

#include "fakes/FakeServices.h"
#include "platform/services/Services.h"
#include "platform/systems/StandardSystems.h"

namespace orbit::test {

void addTestSystems(Engine& engine) {
    addStandardSystems(engine);
    installFakeServices(Services::of(engine));
}

std::unique_ptr<Engine> makeTestEngine(EngineConfig config) {
    auto engine = std::make_unique<Engine>(std::move(config));
    addTestSystems(*engine);
    return engine;
}

} // namespace orbit::test
