#pragma once
/// The engine systems the game runs with (services, physics, screen, input, cameras, interface, pointer
/// events, meshes, materials, render registry, audio clips, audio). The engine itself adds none: the apps,
/// tests and benchmarks add these once, right after creating it, and then install the services.

namespace orbit {

class Engine;

/// Adds the standard systems to a new engine, in their frame order; Services starts with no service
/// installed.
void addStandardSystems(Engine& engine);

} // namespace orbit
