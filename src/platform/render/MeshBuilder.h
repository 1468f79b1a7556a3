#pragma once
/// Composes one mesh from placed parts (a rocket from a cone, a cylinder and fins). Each part is
/// moved, turned and scaled into the composite's space; its triangles go into the current sub-mesh,
/// or start a new one so the part can get its own material. A part's own sub-meshes are merged.
/// Texture channel 0 is carried over (parts without it get zeros); other channels are not, except the
/// glow channel, which a part gets from the colour it is added with (windows, engine glow).

#include "platform/Color.h"
#include "platform/Quaternion.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"
#include "platform/render/Mesh.h"

#include <string>
#include <vector>

namespace orbit {

/// The texture channel (3D) holding each vertex's own light, added to its surface's colour as it is
/// drawn: lit windows and engine glow on one mesh without a material of their own.
inline constexpr int kGlowChannel = 1;

/// Where a part goes: scaled first, then turned, then moved (as a child object's local pose would be).
struct MeshPlacement {
    Vector3 position;               ///< offset in metres
    Quaternion rotation;            ///< turn about the part's origin
    Vector3 scale = Vector3::One(); ///< per-axis scale; a mirroring scale keeps triangles facing outwards
};

class MeshBuilder {
public:
    /// Appends a part to the current sub-mesh (the first part starts sub-mesh 0), glowing in `glow`
    /// (linear colour; black for none).
    MeshBuilder& add(const Mesh& part, const MeshPlacement& placement = {}, Color glow = Color::Black());
    /// Starts a new sub-mesh and appends a part to it.
    MeshBuilder& addSubMesh(const Mesh& part, const MeshPlacement& placement = {},
                            Color glow = Color::Black());
    /// The composite so far (parts without normals get computed ones).
    Mesh build(std::string name = {}) const;

    /// Vertices appended so far.
    int vertexCount() const { return static_cast<int>(positions_.size()); }
    /// Sub-meshes started so far.
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }

private:
    std::vector<Vector3> positions_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uvs_;
    bool anyUVs_ = false;
    std::vector<Vector3> glow_;
    bool anyGlow_ = false;
    std::vector<std::vector<int>> subMeshes_;
};

} // namespace orbit
