#pragma once
// Engines as the tests run them: the game's standard systems with the fake services.

#include "platform/scene/Engine.h"

#include <memory>

namespace orbit::test {

/// Adds the standard systems to a new engine and installs the fake services.
void addTestSystems(Engine& engine);
/// A new engine with the test systems.
std::unique_ptr<Engine> makeTestEngine(EngineConfig config = {});

} // namespace orbit::test
