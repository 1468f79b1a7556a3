#pragma once
// A throwaway data folder with the project's materials, so outline components find their two materials,
// and small meshes for the outline fixtures.

#include "platform/render/Mesh.h"
#include "platform/render/MeshLibrary.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orbit::test {

class EffectsFixture : public EngineFixture {
public:
    EffectsFixture() {
        std::filesystem::copy(std::filesystem::path(ORBIT_DATA_DIR) / "resources" / "Materials",
                              dir().path() / "resources" / "Materials",
                              std::filesystem::copy_options::recursive);
    }

    /// Adds a mesh under a name that scene files of this engine can use.
    std::shared_ptr<Mesh> addMesh(const std::string& name, Mesh mesh) {
        auto shared = std::make_shared<Mesh>(std::move(mesh));
        MeshLibrary::of(engine()).addMesh(name, shared);
        return shared;
    }

    /// The first T on the object at a path of the loaded scene; the test stops when there is none.
    template <typename T> T& component(const std::string& path) {
        GameObject* object = scene().findObject(path);
        T* found = object != nullptr ? object->getComponent<T>() : nullptr;
        if (found == nullptr) {
            throw std::runtime_error(path + " has no such component");
        }
        return *found;
    }
};

/// A mesh of `subMeshes` sub-meshes, one triangle each, over three shared vertices.
inline Mesh meshWithSubmeshes(int subMeshes) {
    Mesh mesh("Parts");
    mesh.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    mesh.setNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh.setSubMeshCount(subMeshes);
    for (int i = 0; i < subMeshes; ++i) {
        mesh.setTriangles(i % 2 == 0 ? std::vector<int>{0, 1, 2} : std::vector<int>{1, 3, 2}, i);
    }
    return mesh;
}

} // namespace orbit::test
