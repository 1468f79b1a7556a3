/*
 * Gathers placed parts into parallel per-vertex lists and per-sub-mesh index lists, which build()
 * copies into a mesh. Each add() extends positions, normals, texture coordinates and glow by the
 * part's vertex count, so one index fits them all.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>

namespace orbit {

MeshBuilder& MeshBuilder::add(const Mesh& part, const MeshPlacement& placement, Color glow) {
    if (subMeshes_.empty()) {
        subMeshes_.emplace_back();
    }
    // Taken before the part's vertices are appended: after a part of 8 vertices, the next one's
    // triangle (0, 1, 2) becomes (8, 9, 10).
    const int base = vertexCount();
    std::vector<Vector3> partNormals = part.normals();
    if (partNormals.empty() && part.vertexCount() > 0) {
        Mesh withNormals = part;
        withNormals.recalculateNormals();
        partNormals = withNormals.normals();
    }
    // Normals take the inverse scale so they stay perpendicular to surfaces squashed by the placement.
    const Vector3 s = placement.scale;
    // With scale (2, 1, 1) the normal (0.71, 0.71, 0) becomes (0.35, 0.71, 0), then (0.45, 0.89,
    // 0) at unit length. A flattened axis gives 0 instead of a division by zero.
    const Vector3 inverse(s.x != 0.0f ? 1.0f / s.x : 0.0f, s.y != 0.0f ? 1.0f / s.y : 0.0f,
                          s.z != 0.0f ? 1.0f / s.z : 0.0f);
    for (int i = 0; i < part.vertexCount(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        positions_.push_back(placement.position +
                             placement.rotation * Vector3::Scale(part.vertices()[at], s));
        normals_.push_back((placement.rotation * Vector3::Scale(partNormals[at], inverse)).normalized());
    }
    const std::vector<Vector2> partUVs = part.getUVs(0);
    anyUVs_ = anyUVs_ || !partUVs.empty();
    for (int i = 0; i < part.vertexCount(); ++i) {
        uvs_.push_back(partUVs.empty() ? Vector2::Zero() : partUVs[static_cast<std::size_t>(i)]);
    }
    const Vector3 light(glow.r, glow.g, glow.b);
    anyGlow_ = anyGlow_ || light.sqrMagnitude() > 0.0f;
    glow_.insert(glow_.end(), static_cast<std::size_t>(part.vertexCount()), light);
    // A mirroring scale turns the surface inside out; swapping two corners turns it back.
    const bool mirrored = s.x * s.y * s.z < 0.0f;
    std::vector<int>& target = subMeshes_.back();
    const std::vector<int> indices = part.allTriangles();
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        target.push_back(base + indices[i]);
        target.push_back(base + indices[mirrored ? i + 2 : i + 1]);
        target.push_back(base + indices[mirrored ? i + 1 : i + 2]);
    }
    return *this;
}

MeshBuilder& MeshBuilder::addSubMesh(const Mesh& part, const MeshPlacement& placement, Color glow) {
    // On an empty builder this is sub-mesh 0, and add() starts no second one.
    subMeshes_.emplace_back();
    return add(part, placement, glow);
}

Mesh MeshBuilder::build(std::string name) const {
    Mesh mesh(std::move(name));
    // Positions must go first, since a new vertex count clears the rest; likewise the sub-mesh
    // count is set before the triangles.
    mesh.setVertices(positions_);
    mesh.setNormals(normals_);
    if (anyUVs_) {
        mesh.setUVs(0, uvs_);
    }
    if (anyGlow_) {
        mesh.setUVs(kGlowChannel, glow_);
    }
    mesh.setSubMeshCount(std::max(subMeshCount(), 1));
    for (int i = 0; i < subMeshCount(); ++i) {
        mesh.setTriangles(subMeshes_[static_cast<std::size_t>(i)], i);
    }
    return mesh;
}

} // namespace orbit
