/*
 * Resolves mesh names to shared meshes, both for calling code and for component fields read from
 * scenes. Names are looked up in two tables: meshes_, which belongs to one engine and is asked
 * first, and the process-wide builders() table. find() fills meshes_ from a builder the first time
 * a name is asked for. The codec functions at the top let a std::shared_ptr<Mesh> field be stored
 * as its mesh name, and reading one goes through find().
 */
#include "platform/render/MeshLibrary.h"

#include "platform/Assert.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldJson.h"
#include "platform/scene/Reflection.h"

#include <nlohmann/json.hpp>

namespace orbit {
namespace {

using BuilderTable = std::map<std::string, MeshLibrary::Builder, std::less<>>;

// Filled before main and at start-up, read-only while engines run (like the component types).
BuilderTable& builders() {
    // A function-local static is built on the first call, so registrations run by static
    // initialisers in other source files find a ready table. The shapes listed here go in first
    // and so keep their names.
    static BuilderTable table{
        {"Cube", [] { return MeshShapes::box(); }},
        {"Sphere", [] { return MeshShapes::sphere(); }},
        {"Capsule", [] { return MeshShapes::capsule(); }},
        {"Cylinder", [] { return MeshShapes::cylinder(); }},
        {"Cone", [] { return MeshShapes::cone(); }},
        {"Torus", [] { return MeshShapes::torus(); }},
        {"Rings", [] { return MeshShapes::annulus(0.36f, 0.5f); }},
        {"Plane", [] { return MeshShapes::plane(); }},
        {"Quad", [] { return MeshShapes::quad(); }},
    };
    return table;
}

// An empty result means success; otherwise the text says what was wrong and the field keeps its
// old mesh. Null clears the field.
std::string readMesh(void* field, const nlohmann::json& value, ReferenceResolver& resolver) {
    auto& mesh = *static_cast<std::shared_ptr<Mesh>*>(field);
    if (value.is_null()) {
        mesh.reset();
        return {};
    }
    if (!value.is_string()) {
        return "must be a mesh name (a text) or null";
    }
    const auto name = value.get<std::string>();
    MeshLibrary* library = resolver.engine().findSystem<MeshLibrary>();
    std::shared_ptr<Mesh> found = library != nullptr ? library->find(name) : nullptr;
    if (found == nullptr) {
        return "unknown mesh '" + name + "'";
    }
    mesh = std::move(found);
    return {};
}

// Only the name is written, so the geometry itself is not saved.
void writeMesh(const void* field, nlohmann::json& out) {
    const auto& mesh = *static_cast<const std::shared_ptr<Mesh>*>(field);
    out = mesh != nullptr ? nlohmann::json(mesh->name()) : nlohmann::json(nullptr);
}

void copyMesh(void* field, const void* source) {
    *static_cast<std::shared_ptr<Mesh>*>(field) = *static_cast<const std::shared_ptr<Mesh>*>(source);
}

} // namespace

const CustomCodec& FieldCodec<std::shared_ptr<Mesh>>::codec() {
    static const CustomCodec codec{"mesh", &readMesh, &writeMesh, &copyMesh};
    return codec;
}

MeshLibrary& MeshLibrary::of(Engine& engine) {
    MeshLibrary* library = engine.findSystem<MeshLibrary>();
    ORBIT_ASSERT(library != nullptr, "the engine has no MeshLibrary");
    return *library;
}

bool MeshLibrary::registerMesh(std::string name, Builder builder) {
    if (name.empty() || !builder) {
        return false;
    }
    return builders().emplace(std::move(name), std::move(builder)).second;
}

std::vector<std::string> MeshLibrary::registeredNames() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : builders()) {
        names.push_back(name);
    }
    return names;
}

bool MeshLibrary::addMesh(std::string name, std::shared_ptr<Mesh> mesh) {
    if (name.empty() || mesh == nullptr || contains(name)) {
        return false;
    }
    // The mesh is named first because the next line moves the string away; writeMesh later stores
    // this name.
    mesh->setName(name);
    meshes_.emplace(std::move(name), std::move(mesh));
    return true;
}

std::shared_ptr<Mesh> MeshLibrary::find(std::string_view name) {
    if (const auto cached = meshes_.find(name); cached != meshes_.end()) {
        return cached->second;
    }
    const auto builder = builders().find(name);
    if (builder == builders().end()) {
        return nullptr;
    }
    // Deferred: the headless runner names many meshes and draws none of them.
    auto mesh = std::make_shared<Mesh>(Mesh::deferred(std::string(name), builder->second));
    // Kept so that the next find() of this name returns the same mesh instead of making a second
    // one.
    meshes_.emplace(std::string(name), mesh);
    return mesh;
}

bool MeshLibrary::contains(std::string_view name) const {
    return meshes_.find(name) != meshes_.end() || builders().find(name) != builders().end();
}

} // namespace orbit
