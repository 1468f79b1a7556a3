#include "platform/render/Mesh.h"

#include "platform/Assert.h"

#include <algorithm>

namespace orbit {
namespace {

bool validChannel(int channel) {
    const bool valid = channel >= 0 && channel < Mesh::kUVChannels;
    ORBIT_ASSERT(valid, "texture-coordinate channel must be 0..7");
    return valid;
}

} // namespace

bool Mesh::acceptsChannel(int channel, std::size_t count) const {
    if (!validChannel(channel)) {
        return false;
    }
    const bool fits = count == 0 || count == vertices_.size();
    ORBIT_ASSERT(fits, "a texture-coordinate channel needs one value per vertex (or none)");
    return fits;
}

void Mesh::setName(std::string name) {
    name_ = std::move(name);
    changed();
}

void Mesh::setVertices(std::vector<Vector3> positions) {
    if (positions.size() != vertices_.size()) {
        normals_.clear();
        for (UVChannel& channel : uvs_) {
            channel = {};
        }
        for (std::vector<int>& sub : subMeshes_) {
            sub.clear();
        }
    }
    vertices_ = std::move(positions);
    bounds_ = {};
    if (!vertices_.empty()) {
        Vector3 lo = vertices_.front();
        Vector3 hi = lo;
        for (const Vector3& p : vertices_) {
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
        bounds_ = Bounds::FromMinMax(lo, hi);
    }
    changed();
}

void Mesh::setNormals(std::vector<Vector3> normals) {
    const bool fits = normals.empty() || normals.size() == vertices_.size();
    ORBIT_ASSERT(fits, "a mesh needs one normal per vertex");
    if (!fits) {
        return;
    }
    normals_ = std::move(normals);
    changed();
}

void Mesh::recalculateNormals() {
    std::vector<Vector3> sums(vertices_.size());
    for (const std::vector<int>& sub : subMeshes_) {
        for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
            const int a = sub[i];
            const int b = sub[i + 1];
            const int c = sub[i + 2];
            // Unnormalised: larger faces weigh more, which keeps thin slivers from skewing the result.
            const Vector3 face = Vector3::Cross(
                vertices_[static_cast<std::size_t>(b)] - vertices_[static_cast<std::size_t>(a)],
                vertices_[static_cast<std::size_t>(c)] - vertices_[static_cast<std::size_t>(a)]);
            for (const int v : {a, b, c}) {
                sums[static_cast<std::size_t>(v)] += face;
            }
        }
    }
    for (Vector3& n : sums) {
        n.Normalize();
    }
    normals_ = std::move(sums);
    changed();
}

const Mesh::UVChannel& Mesh::uv(int channel) const {
    static const UVChannel kUnused;
    return validChannel(channel) ? uvs_[static_cast<std::size_t>(channel)] : kUnused;
}

void Mesh::setUVs(int channel, std::vector<Vector2> values) {
    if (!acceptsChannel(channel, values.size())) {
        return;
    }
    UVChannel& target = uvs_[static_cast<std::size_t>(channel)];
    target.dimension = values.empty() ? 0 : 2;
    target.values.clear();
    target.values.reserve(values.size());
    for (const Vector2& v : values) {
        target.values.emplace_back(v.x, v.y, 0.0f);
    }
    changed();
}

void Mesh::setUVs(int channel, std::vector<Vector3> values) {
    if (!acceptsChannel(channel, values.size())) {
        return;
    }
    UVChannel& target = uvs_[static_cast<std::size_t>(channel)];
    target.dimension = values.empty() ? 0 : 3;
    target.values = std::move(values);
    changed();
}

std::vector<Vector2> Mesh::getUVs(int channel) const {
    std::vector<Vector2> values;
    for (const Vector3& v : uv(channel).values) {
        values.emplace_back(v.x, v.y);
    }
    return values;
}

std::vector<Vector3> Mesh::getUVs3(int channel) const {
    return uv(channel).values;
}

void Mesh::setSubMeshCount(int count) {
    ORBIT_ASSERT(count >= 0, "sub-mesh count must not be negative");
    subMeshes_.resize(static_cast<std::size_t>(std::max(count, 0)));
    changed();
}

const std::vector<int>& Mesh::triangles(int sub) const {
    static const std::vector<int> kNone;
    const bool valid = sub >= 0 && sub < subMeshCount();
    ORBIT_ASSERT(valid, "sub-mesh index out of range");
    return valid ? subMeshes_[static_cast<std::size_t>(sub)] : kNone;
}

void Mesh::setTriangles(std::vector<int> indices, int sub) {
    const bool validSub = sub >= 0 && sub < subMeshCount();
    ORBIT_ASSERT(validSub, "sub-mesh index out of range");
    const bool whole = indices.size() % 3 == 0;
    ORBIT_ASSERT(whole, "triangle indices come in threes");
    const bool inRange =
        std::all_of(indices.begin(), indices.end(), [&](int i) { return i >= 0 && i < vertexCount(); });
    ORBIT_ASSERT(inRange, "triangle index outside the vertex list");
    if (!validSub || !whole || !inRange) {
        return;
    }
    subMeshes_[static_cast<std::size_t>(sub)] = std::move(indices);
    changed();
}

std::vector<int> Mesh::allTriangles() const {
    std::vector<int> all;
    for (const std::vector<int>& sub : subMeshes_) {
        all.insert(all.end(), sub.begin(), sub.end());
    }
    return all;
}

} // namespace orbit
