#pragma once
/// The base of components that draw a mesh with a list of materials (MeshRenderer, SkinnedMeshRenderer).
/// Material i draws sub-mesh i; every material past the mesh's last sub-mesh draws that last sub-mesh
/// again, which is how extra passes such as outlines are layered over a whole mesh.

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Behaviour.h"

#include <memory>
#include <vector>

namespace orbit {

class Renderer : public Behaviour {
public:
    std::vector<std::shared_ptr<Material>>
        materials; ///< drawn in order; an empty entry draws with the default material

    /// The first material, or nullptr when the list is empty.
    std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials.front(); }
    /// Replaces the first material (adds it to an empty list).
    void setMaterial(std::shared_ptr<Material> first);
    /// The mesh this renderer draws, or nullptr.
    virtual std::shared_ptr<Mesh> drawnMesh() const = 0;
    /// The sub-mesh that material `materialIndex` draws on a mesh with `subMeshCount` sub-meshes (-1: none).
    static int subMeshForMaterial(int materialIndex, int subMeshCount);

    /// Joins the draw lists.
    void OnEnable() override;
    /// Leaves the draw lists.
    void OnDisable() override;
};

} // namespace orbit
