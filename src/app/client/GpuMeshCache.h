#pragma once
/// The GPU copies of meshes: a vertex array per mesh with interleaved position, normal, first texture
/// coordinates and smooth normal (locations 0, 1, 2, 7; the smooth normal is texture-coordinate channel 3,
/// or the normal when that channel is unused) and glow (location 8, the glow channel, or black) and one index
/// buffer holding every sub-mesh. A mesh is uploaded on first use and again whenever its version changes;
/// copies of meshes nobody holds any more are freed by sweep(). Meshes without normals get face normals
/// worked out at upload, so lighting never reads zero vectors. Needs a current GL context for its whole life.

#include "app/client/GlHandles.h"
#include "platform/render/Mesh.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace orbit::client {

struct GpuMesh {
    GlVertexArray vertexArray;
    GlBuffer vertices;
    GlBuffer indices;
    struct Range {
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;
    };
    std::vector<Range> subMeshes; ///< per sub-mesh, into the index buffer
};

class GpuMeshCache {
public:
    /// Vertex attribute locations of the mesh shaders.
    static constexpr GLuint kPosition = 0;
    static constexpr GLuint kNormal = 1;
    static constexpr GLuint kUV = 2;
    static constexpr GLuint kFirstInstanceColumn = 3; ///< model matrix columns at 3, 4, 5 and 6
    static constexpr GLuint kSmoothNormal = 7;        ///< what outline shells are pushed out along
    static constexpr GLuint kGlow = 8;                ///< the vertex's own light (the mesh's glow channel)

    /// The GPU copy of a mesh, uploading it if it is new or changed.
    const GpuMesh& get(const std::shared_ptr<Mesh>& mesh);
    /// Frees the copies of meshes that no longer exist.
    void sweep();
    /// Number of meshes uploaded since the cache was made (re-uploads count again).
    std::uint64_t uploads() const { return uploads_; }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Mesh> mesh;
        std::uint64_t version = 0;
        GpuMesh gpu;
    };
    void upload(const Mesh& mesh, GpuMesh& gpu);

    std::map<const Mesh*, Entry> entries_;
    std::uint64_t uploads_ = 0;
};

} // namespace orbit::client
