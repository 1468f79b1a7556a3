#pragma once
/// Ahead-of-time smooth normals for scene files: what changing an outline component in a scene editor
/// does, run over a whole scene file. Every outline component (either class) whose precomputeOutline is
/// set is baked afresh from the meshes below its object, and its bakeKeys (mesh names) and bakeValues are
/// written into the file's JSON, so creating the component in the game does no per-vertex work for them.
/// Components with precomputeOutline unset get both lists emptied. Other content of the file is kept as
/// it is, in its order.

#include "platform/Result.h"

#include <nlohmann/json.hpp>
#include <string_view>

namespace orbit {

class Engine;

/// Loads the scene `sceneName` in `engine` (its file's content must be `sceneFile`) and updates the outline
/// components of `sceneFile` in place. Returns how many components were baked; an error names the scene
/// or the object that could not be matched.
Result<int> bakeOutlines(Engine& engine, std::string_view sceneName, nlohmann::ordered_json& sceneFile);

} // namespace orbit
