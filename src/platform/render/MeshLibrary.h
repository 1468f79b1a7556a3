#pragma once
/// The named meshes of an engine, which scene files refer to by name ("mesh": "Cube"). Names come from
/// one process-wide list of builders, registered before any engine is made: the basic shapes
/// ("Cube", "Sphere", "Capsule", "Cylinder", "Cone", "Torus", "Plane", "Quad") are always there, and
/// game code adds its composite meshes with ORBIT_REGISTER_MESH. Each engine builds a name on its
/// first use (its geometry on the first read of it, see Mesh::deferred) and then hands out that same shared
/// mesh for as long as the engine lives, so every object using a name draws (and, when changed, changes) one
/// mesh. Engines share no meshes.

#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshShapes.h"
#include "platform/scene/EngineSystem.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orbit {

class Engine;

class MeshLibrary : public EngineSystem {
public:
    /// Makes the mesh for a name; called once per engine, on the first read of the geometry of the name's
    /// mesh.
    using Builder = std::function<Mesh()>;

    /// The engine's library (one of the standard systems).
    static MeshLibrary& of(Engine& engine);

    /// Adds a name for every engine made afterwards. A name already registered keeps its first builder
    /// (false). Call before main (ORBIT_REGISTER_MESH) or at start-up, never while engines run.
    static bool registerMesh(std::string name, Builder builder);
    /// Every registered name, sorted.
    static std::vector<std::string> registeredNames();

    /// Adds a mesh under a name to this engine only (meshes made at run time, tests); false when the name
    /// is taken here or in the registered list.
    bool addMesh(std::string name, std::shared_ptr<Mesh> mesh);
    /// The engine's mesh for a name, built on first use; nullptr for an unknown name.
    std::shared_ptr<Mesh> find(std::string_view name);
    /// True when find would give a mesh.
    bool contains(std::string_view name) const;

private:
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes_;
};

} // namespace orbit

/// Registers a named mesh builder (a function returning Mesh) for scene files; use once, in a .cpp.
#define ORBIT_REGISTER_MESH(name, builder)                                                                   \
    [[maybe_unused]] static const bool ORBIT_MESH_CONCAT(registeredMesh_, __LINE__) =                        \
        ::orbit::MeshLibrary::registerMesh(name, builder)
#define ORBIT_MESH_CONCAT_INNER(a, b) a##b
#define ORBIT_MESH_CONCAT(a, b) ORBIT_MESH_CONCAT_INNER(a, b)
