/*
 * Prepares mesh data for outlines. The first function returns new normals and leaves its mesh
 * unchanged, while the second edits the mesh in place. They share no state, so either can be
 * called without the other.
 */
#include "effects/OutlineMeshes.h"

#include <algorithm>
#include <numeric>

namespace orbit {

std::vector<Vector3> computeSmoothNormals(const Mesh& mesh) {
    std::vector<Vector3> result;
    if (mesh.normals().size() == static_cast<std::size_t>(mesh.vertexCount())) {
        result = mesh.normals();
    } else {
        // The mesh is const, so missing normals are computed on a copy.
        Mesh withNormals = mesh;
        withNormals.recalculateNormals();
        result = withNormals.normals();
    }
    const std::vector<Vector3>& positions = mesh.vertices();
    // Sorting the indices by position puts every group of equal positions in one run; each index is in
    // exactly one run, so a sum only ever reads normals not yet replaced.
    std::vector<std::size_t> order(positions.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    auto less = [&](std::size_t a, std::size_t b) {
        const Vector3& p = positions[a];
        const Vector3& q = positions[b];
        if (p.x != q.x) {
            return p.x < q.x;
        }
        if (p.y != q.y) {
            return p.y < q.y;
        }
        return p.z < q.z;
    };
    std::sort(order.begin(), order.end(), less);
    for (std::size_t first = 0; first < order.size();) {
        std::size_t end = first + 1;
        // The order is sorted, so an index that does not compare greater than the run's first one
        // has an equal position.
        while (end < order.size() && !less(order[first], order[end])) {
            ++end;
        }
        if (end - first > 1) {
            Vector3 sum = Vector3::Zero();
            for (std::size_t i = first; i < end; ++i) {
                sum += result[order[i]];
            }
            // Summed in full before any write: normals (1,0,0) and (0,1,0) at one position both
            // become about (0.707, 0.707, 0).
            const Vector3 smooth = sum.normalized();
            for (std::size_t i = first; i < end; ++i) {
                result[order[i]] = smooth;
            }
        }
        first = end;
    }
    return result;
}

void combineSubmeshes(Mesh& mesh, std::size_t materialCount) {
    const int count = mesh.subMeshCount();
    if (count <= 1 || static_cast<std::size_t>(count) > materialCount) {
        return;
    }
    // The full list is read before the count grows, and the old count is the new sub-mesh's index:
    // 3 sub-meshes with 3 materials become 4, with everything in index 3.
    std::vector<int> all = mesh.allTriangles();
    mesh.setSubMeshCount(count + 1);
    mesh.setTriangles(std::move(all), count);
}

} // namespace orbit
