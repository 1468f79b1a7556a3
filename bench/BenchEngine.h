#pragma once
// Benchmarks run the engine as the game does: the standard systems with the fake services.

#include "fakes/FakeServices.h"
#include "platform/scene/Engine.h"
#include "platform/services/Services.h"
#include "platform/systems/StandardSystems.h"

namespace orbit::bench {

inline void addBenchSystems(Engine& engine) {
    addStandardSystems(engine);
    installFakeServices(Services::of(engine));
}

} // namespace orbit::bench
