#pragma once
/// Mesh preparation for outlines, shared by both outline classes.
///
/// Smooth normals: every group of vertices at exactly the same position (all three coordinates equal)
/// gets the normalised sum of the group's normals, so a shell pushed out along them stays closed at hard
/// edges; a vertex alone at its position keeps its normal; a sum shorter than 0.00001 becomes zero.
///
/// Combining sub-meshes: a mesh with several sub-meshes, on a renderer with at least as many materials,
/// gets one more sub-mesh holding every triangle, so that the materials appended after the object's own
/// (which draw the last sub-mesh) cover the whole mesh.

#include "platform/Vector3.h"
#include "platform/render/Mesh.h"

#include <cstddef>
#include <vector>

namespace orbit {

/// The texture-coordinate channel the outline shaders read smooth normals from.
inline constexpr int kOutlineNormalChannel = 3;

/// The mesh's smooth normals, one per vertex. A mesh without normals is treated as having its face
/// normals.
std::vector<Vector3> computeSmoothNormals(const Mesh& mesh);

/// Adds the all-triangles sub-mesh when the mesh has more than one sub-mesh and no more sub-meshes
/// than `materialCount`; otherwise leaves the mesh alone.
void combineSubmeshes(Mesh& mesh, std::size_t materialCount);

} // namespace orbit
