/*
 * Keeps one GPU copy per mesh, keyed by the mesh's address and checked on each request against a
 * weak handle and the mesh's version. A missing or outdated copy is rebuilt whole: vertices are
 * interleaved into one buffer, sub-meshes are joined in one index buffer, and the attribute layout
 * is recorded in a vertex array. The weak handles do not keep meshes alive, so sweeping must be
 * called now and then to release copies of dead ones. Requests and sweeps both touch GL objects
 * and need the context current.
 */
#include "app/client/GpuMeshCache.h"

#include "platform/render/MeshBuilder.h"

#include <cstdint>

namespace orbit::client {
namespace {

/// Position, normal, first texture coordinates, smooth normal, glow.
constexpr int kFloatsPerVertex = 14;
/// The texture-coordinate channel holding smooth normals for outlines.
constexpr int kSmoothNormalChannel = 3;

/// Per-vertex normals for a mesh that has none: the sum of the faces around each vertex.
std::vector<Vector3> faceNormals(const Mesh& mesh) {
    std::vector<Vector3> normals(static_cast<std::size_t>(mesh.vertexCount()), Vector3::Zero());
    const std::vector<Vector3>& v = mesh.vertices();
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
        const std::vector<int>& t = mesh.triangles(sub);
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            const auto a = static_cast<std::size_t>(t[i]);
            const auto b = static_cast<std::size_t>(t[i + 1]);
            const auto c = static_cast<std::size_t>(t[i + 2]);
            // The cross product is left unnormalized: its length is twice the triangle's area, so
            // larger faces weigh more in the shared normals.
            const Vector3 n = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    }
    for (Vector3& n : normals) {
        // A vertex used by no triangle, or only by ones without area, sums to zero and gets the up
        // direction, as a zero vector has no direction to normalize.
        n = n.sqrMagnitude() > 0.0f ? n.normalized() : Vector3::Up();
    }
    return normals;
}

} // namespace

// The returned reference points into a map entry, so it survives later insertions but not a sweep
// that removes the entry; a later change of the mesh is uploaded into the same entry.
const GpuMesh& GpuMeshCache::get(const std::shared_ptr<Mesh>& mesh) {
    Entry& entry = entries_[mesh.get()];
    // A freed mesh's address can be reused by a new one, so the weak handle, not the address, names it.
    const bool same = !entry.mesh.expired() && entry.mesh.lock() == mesh;
    // The vertex array is tested too, because a new entry starts with empty handles.
    if (!same || entry.version != mesh->version() || !entry.gpu.vertexArray) {
        entry.mesh = mesh;
        entry.version = mesh->version();
        upload(*mesh, entry.gpu);
        ++uploads_;
    }
    return entry.gpu;
}

void GpuMeshCache::sweep() {
    // Erasing an entry destroys its handles, which deletes the vertex array and both buffers.
    std::erase_if(entries_, [](const auto& pair) { return pair.second.mesh.expired(); });
}

void GpuMeshCache::upload(const Mesh& mesh, GpuMesh& gpu) {
    const std::size_t count = static_cast<std::size_t>(mesh.vertexCount());
    // The computed normals are held in a local so that the reference below stays valid through the
    // vertex loop.
    const std::vector<Vector3> computed = mesh.normals().empty() ? faceNormals(mesh) : std::vector<Vector3>{};
    const std::vector<Vector3>& normals = mesh.normals().empty() ? computed : mesh.normals();
    const Mesh::UVChannel& uv = mesh.uv(0);
    // Outlines push their shell out along the smooth normals of channel 3; a mesh not prepared for them
    // is pushed along its own normals.
    const Mesh::UVChannel& smooth = mesh.uv(kSmoothNormalChannel);
    const Mesh::UVChannel& glow = mesh.uv(kGlowChannel);
    std::vector<float> data;
    data.reserve(count * kFloatsPerVertex);
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 p = mesh.vertices()[i];
        const Vector3 n = normals[i];
        // A channel in use must hold a value for every vertex, since it is indexed by vertex
        // number.
        const Vector3 t = uv.dimension > 0 ? uv.values[i] : Vector3::Zero();
        const Vector3 s = smooth.dimension > 0 ? smooth.values[i] : n;
        const Vector3 g = glow.dimension > 0 ? glow.values[i] : Vector3::Zero();
        // The order here fixes the attribute offsets below: floats 0, 3, 6, 8 and 11 of 14.
        // Changing one means changing the other and the vertex size.
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y, s.x, s.y, s.z, g.x, g.y, g.z});
    }
    std::vector<std::uint32_t> indices;
    gpu.subMeshes.clear();
    for (int sub = 0; sub < mesh.subMeshCount(); ++sub) {
        const std::vector<int>& t = mesh.triangles(sub);
        // The start is noted before the indices are added: sub-meshes of 6 and 3 indices get the
        // ranges (0, 6) and (6, 3).
        gpu.subMeshes.push_back({indices.size(), t.size()});
        for (const int index : t) {
            indices.push_back(static_cast<std::uint32_t>(index));
        }
    }

    // The GL objects are made once; a later upload refills the same buffers.
    if (!gpu.vertexArray) {
        gpu.vertexArray = GlVertexArray::create();
        gpu.vertices = GlBuffer::create();
        gpu.indices = GlBuffer::create();
    }
    // Bound first because the vertex array records the index buffer binding and the attribute
    // pointers that follow.
    glBindVertexArray(gpu.vertexArray.get());
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(3 * sizeof(float))));
    glEnableVertexAttribArray(kUV);
    glVertexAttribPointer(kUV, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(6 * sizeof(float))));
    glEnableVertexAttribArray(kSmoothNormal);
    glVertexAttribPointer(kSmoothNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(8 * sizeof(float))));
    glEnableVertexAttribArray(kGlow);
    glVertexAttribPointer(kGlow, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(11 * sizeof(float))));
    // The four matrix columns advance once per instance. Their pointers are not set here, so an
    // instance buffer must be attached before drawing.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(kFirstInstanceColumn + column);
        glVertexAttribDivisor(kFirstInstanceColumn + column, 1);
    }
    // Unbound so that a later index buffer binding does not replace the one recorded here.
    glBindVertexArray(0);
}

} // namespace orbit::client
