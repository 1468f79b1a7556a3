#pragma once
/// The engine systems every engine runs with (physics, input, audio, services).

namespace orbit {

class Engine;

/// Adds the standard systems to a new engine, in their frame order.
void addStandardSystems(Engine& engine);

} // namespace orbit
