/*
 * Keeps the parts of a mesh consistent while they are changed one by one, and puts off making them
 * until they are needed. Reads and changes of the geometry go through geometry() or
 * editableGeometry(), which run a waiting builder first; a setter then stores its values and bumps
 * the version, while an attribute or index list that does not fit is dropped. Positions come
 * first, because normals, texture coordinates and triangles are checked against the vertex count.
 */
#include "platform/render/Mesh.h"

#include "platform/Assert.h"

#include <algorithm>

namespace orbit {
namespace {

// Returns the result as well as asserting it, so callers can still back out if execution goes on
// past the assertion.
bool validChannel(int channel) {
    const bool valid = channel >= 0 && channel < Mesh::kUVChannels;
    ORBIT_ASSERT(valid, "texture-coordinate channel must be 0..7");
    return valid;
}

} // namespace

Mesh Mesh::deferred(std::string name, std::function<Mesh()> build) {
    Mesh mesh(std::move(name));
    mesh.pendingBuild_ = std::move(build);
    return mesh;
}

void Mesh::buildDeferred() const {
    // Taken out first: a builder that reads its own result must not start again.
    const std::function<Mesh()> build = std::move(pendingBuild_);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly;
    // geometry() tests it to decide whether to build.
    pendingBuild_ = nullptr;
    Mesh built = build();
    const std::uint64_t changesBefore = geometry_.version;
    // The built geometry brings its own version along: three changes inside the builder and one
    // rename before it end up as 3 + 1 = 4.
    geometry_ = std::move(built.editableGeometry());
    // Versions only grow, so a renderer that saw this mesh before never mistakes it for what it drew.
    geometry_.version += changesBefore;
}

// A waiting builder is wrapped in a new one, so several changes run in the order they were asked
// for. A postponed change gets the builder's mesh, not this one, so it must work on its argument
// and not on a captured mesh.
void Mesh::changeOnceMade(std::function<void(Mesh&)> change) {
    if (!pendingBuild_) {
        change(*this);
        return;
    }
    pendingBuild_ = [build = std::move(pendingBuild_), change = std::move(change)] {
        Mesh made = build();
        change(made);
        return made;
    };
}

bool Mesh::acceptsChannel(int channel, std::size_t count) const {
    if (!validChannel(channel)) {
        return false;
    }
    // Asking for the vertex count makes a deferred geometry. Zero values fit any mesh, as they
    // clear the channel.
    const bool fits = count == 0 || count == geometry().vertices.size();
    ORBIT_ASSERT(fits, "a texture-coordinate channel needs one value per vertex (or none)");
    return fits;
}

void Mesh::setName(std::string name) {
    name_ = std::move(name);
    // A rename needs no geometry, so a deferred one stays deferred.
    ++geometry_.version;
}

void Mesh::setVertices(std::vector<Vector3> positions) {
    Geometry& g = editableGeometry();
    // Compared before the new positions go in. With an equal count everything else stays, normals
    // included, so a caller that reshapes the mesh has to refresh those itself. With a different
    // count the index lists are emptied, but the number of sub-meshes stays.
    if (positions.size() != g.vertices.size()) {
        g.normals.clear();
        for (UVChannel& channel : g.uvs) {
            channel = {};
        }
        for (std::vector<int>& sub : g.subMeshes) {
            sub.clear();
        }
    }
    g.vertices = std::move(positions);
    g.bounds = {};
    if (!g.vertices.empty()) {
        // Starts from a vertex and not from zero, which would pull the origin into the box: x
        // values of 2 and 4 give 2..4, not 0..4.
        Vector3 lo = g.vertices.front();
        Vector3 hi = lo;
        for (const Vector3& p : g.vertices) {
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
        g.bounds = Bounds::FromMinMax(lo, hi);
    }
    changed();
}

void Mesh::setNormals(std::vector<Vector3> normals) {
    Geometry& g = editableGeometry();
    const bool fits = normals.empty() || normals.size() == g.vertices.size();
    ORBIT_ASSERT(fits, "a mesh needs one normal per vertex");
    if (!fits) {
        return;
    }
    g.normals = std::move(normals);
    changed();
}

// Sums run across all sub-meshes, so a vertex used by two of them gets one blended normal. The
// cross product is twice as long as the face's area, so a face of area 2 counts four times as much
// as one of area 0.5.
void Mesh::recalculateNormals() {
    Geometry& g = editableGeometry();
    const std::vector<Vector3>& vertices = g.vertices;
    std::vector<Vector3> sums(vertices.size());
    for (const std::vector<int>& sub : g.subMeshes) {
        for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
            const int a = sub[i];
            const int b = sub[i + 1];
            const int c = sub[i + 2];
            // Unnormalised: larger faces weigh more, which keeps thin slivers from skewing the result.
            const Vector3 face =
                Vector3::Cross(vertices[static_cast<std::size_t>(b)] - vertices[static_cast<std::size_t>(a)],
                               vertices[static_cast<std::size_t>(c)] - vertices[static_cast<std::size_t>(a)]);
            for (const int v : {a, b, c}) {
                sums[static_cast<std::size_t>(v)] += face;
            }
        }
    }
    for (Vector3& n : sums) {
        n.Normalize();
    }
    g.normals = std::move(sums);
    changed();
}

const Mesh::UVChannel& Mesh::uv(int channel) const {
    // Static because it is returned by reference and must outlive the call.
    static const UVChannel kUnused;
    return validChannel(channel) ? geometry().uvs[static_cast<std::size_t>(channel)] : kUnused;
}

void Mesh::setUVs(int channel, std::vector<Vector2> values) {
    if (!acceptsChannel(channel, values.size())) {
        return;
    }
    UVChannel& target = editableGeometry().uvs[static_cast<std::size_t>(channel)];
    // The dimension is what tells 2D values from 3D ones whose z happens to be 0.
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
    UVChannel& target = editableGeometry().uvs[static_cast<std::size_t>(channel)];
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
    // Zero is accepted, but leaves no sub-mesh that setTriangles could fill until the count grows
    // again.
    editableGeometry().subMeshes.resize(static_cast<std::size_t>(std::max(count, 0)));
    changed();
}

// The reference points into the mesh; setSubMeshCount may move or drop that list, so do not hold
// it across such a call.
const std::vector<int>& Mesh::triangles(int sub) const {
    static const std::vector<int> kNone;
    const bool valid = sub >= 0 && sub < subMeshCount();
    ORBIT_ASSERT(valid, "sub-mesh index out of range");
    return valid ? geometry().subMeshes[static_cast<std::size_t>(sub)] : kNone;
}

void Mesh::setTriangles(std::vector<int> indices, int sub) {
    const bool validSub = sub >= 0 && sub < subMeshCount();
    ORBIT_ASSERT(validSub, "sub-mesh index out of range");
    const bool whole = indices.size() % 3 == 0;
    ORBIT_ASSERT(whole, "triangle indices come in threes");
    const bool inRange =
        std::all_of(indices.begin(), indices.end(), [&](int i) { return i >= 0 && i < vertexCount(); });
    ORBIT_ASSERT(inRange, "triangle index outside the vertex list");
    // Checked before anything is stored: with 4 vertices {0, 1, 2, 0, 2, 3} fits, while an index
    // of 4 leaves the old triangles and version in place. An empty list passes and clears the
    // sub-mesh.
    if (!validSub || !whole || !inRange) {
        return;
    }
    editableGeometry().subMeshes[static_cast<std::size_t>(sub)] = std::move(indices);
    changed();
}

// Every sub-mesh indexes the same vertex list, so the lists can be joined without offsets.
std::vector<int> Mesh::allTriangles() const {
    std::vector<int> all;
    for (const std::vector<int>& sub : geometry().subMeshes) {
        all.insert(all.end(), sub.begin(), sub.end());
    }
    return all;
}

} // namespace orbit
