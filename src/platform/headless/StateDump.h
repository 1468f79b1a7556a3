#pragma once
/// The whole game state as one JSON value: frame, game time, scene, every preference with its kind,
/// every object with its components and their reflected fields, the template names, script outputs and
/// the log.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace orbit {

class Engine;

/// The state of `engine` after `frame` frames, with the outputs scripts have added so far.
nlohmann::json stateDump(Engine& engine, std::uint64_t frame, const std::vector<nlohmann::json>& outputs);

} // namespace orbit
