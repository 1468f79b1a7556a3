#pragma once
/// Triangle geometry the renderer draws: vertex positions, normals, up to eight texture-coordinate
/// channels (each 2D or 3D) and one or more sub-meshes, each a list of triangle indices. A mesh is
/// shared: filters and renderers hold it by std::shared_ptr, so a change made through one holder is
/// seen by every object that draws it. Every change bumps version(), which tells the renderer to
/// upload the mesh again. A mesh made with deferred() has its name at once and makes its geometry on
/// the first read or change of it, so a program that never draws (the headless runner) never pays for it.
///
/// Winding: a triangle (a, b, c) faces the side that Cross(b - a, c - a) points to, which is clockwise
/// seen from the front in this left-handed space. Attributes always match the vertex count; changing
/// the vertex count clears normals, texture coordinates and triangles, so set vertices first.

#include "platform/Vector2.h"
#include "platform/Vector3.h"
#include "platform/render/Bounds.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orbit {

class Mesh {
public:
    /// Number of texture-coordinate channels (0..7).
    static constexpr int kUVChannels = 8;

    /// One texture-coordinate channel: empty (dimension 0), or one 2D or 3D value per vertex. 2D values
    /// are kept with z = 0.
    struct UVChannel {
        int dimension = 0;           ///< 0 (unused), 2 or 3
        std::vector<Vector3> values; ///< one per vertex when used
    };

    Mesh() = default;
    /// An empty mesh (one empty sub-mesh) with a name.
    explicit Mesh(std::string name) : name_(std::move(name)) {}
    /// A mesh named `name` whose geometry is `build()`'s, made on the first read or change of any of it;
    /// the name `build` gives its mesh is not used.
    static Mesh deferred(std::string name, std::function<Mesh()> build);
    /// Makes `change` now, or, while the geometry is still deferred, right after it is made: a change that
    /// needs the geometry (normals worked out from it) then costs nothing in a program that never draws.
    void changeOnceMade(std::function<void(Mesh&)> change);

    /// The name scene files and the state dump know the mesh by ("Cube"); may be empty.
    const std::string& name() const { return name_; }
    /// Renames the mesh.
    void setName(std::string name);

    /// Vertex positions in the mesh's own space (metres).
    const std::vector<Vector3>& vertices() const { return geometry().vertices; }
    /// Replaces the positions and recomputes bounds(); a different count clears normals, UVs and triangles.
    void setVertices(std::vector<Vector3> positions);
    /// Number of vertices.
    int vertexCount() const { return static_cast<int>(geometry().vertices.size()); }

    /// One unit normal per vertex, or empty.
    const std::vector<Vector3>& normals() const { return geometry().normals; }
    /// Sets the normals: one per vertex, or empty to clear (any other count is a programming error).
    void setNormals(std::vector<Vector3> normals);
    /// Sets each vertex normal to the normalised sum of the faces around it (vertices are not welded).
    void recalculateNormals();

    /// A channel, 0..7 (any other index is a programming error).
    const UVChannel& uv(int channel) const;
    /// Fills a channel with 2D values: one per vertex, or empty to clear the channel.
    void setUVs(int channel, std::vector<Vector2> values);
    /// Fills a channel with 3D values: one per vertex, or empty to clear the channel.
    void setUVs(int channel, std::vector<Vector3> values);
    /// A channel's values as 2D (z dropped); empty for an unused channel.
    std::vector<Vector2> getUVs(int channel) const;
    /// A channel's values as 3D (z = 0 for 2D channels); empty for an unused channel.
    std::vector<Vector3> getUVs3(int channel) const;

    /// Number of sub-meshes; a new mesh has one, empty.
    int subMeshCount() const { return static_cast<int>(geometry().subMeshes.size()); }
    /// Grows (new sub-meshes are empty) or shrinks (the last ones are dropped) the sub-mesh list; count >= 0.
    void setSubMeshCount(int count);
    /// The triangle indices of a sub-mesh, three per triangle; `sub` in [0, subMeshCount()).
    const std::vector<int>& triangles(int sub = 0) const;
    /// Replaces one sub-mesh's triangles: a multiple of three indices, each in [0, vertexCount()).
    void setTriangles(std::vector<int> indices, int sub = 0);
    /// Every sub-mesh's triangles, in sub-mesh order, as one list.
    std::vector<int> allTriangles() const;

    /// The box around all vertices (the zero box for no vertices).
    const Bounds& bounds() const { return geometry().bounds; }

    /// Counts changes; the renderer re-uploads a mesh whose version differs from the one it drew.
    std::uint64_t version() const { return geometry().version; }

private:
    struct Geometry {
        std::vector<Vector3> vertices;
        std::vector<Vector3> normals;
        std::array<UVChannel, kUVChannels> uvs;
        std::vector<std::vector<int>> subMeshes = std::vector<std::vector<int>>(1);
        Bounds bounds;
        std::uint64_t version = 0;
    };

    /// The geometry, made first if it is still deferred.
    const Geometry& geometry() const {
        if (pendingBuild_) {
            buildDeferred();
        }
        return geometry_;
    }
    /// The geometry for a change, made first if it is still deferred.
    Geometry& editableGeometry() {
        geometry();
        return geometry_;
    }
    void buildDeferred() const;
    void changed() { ++editableGeometry().version; }
    bool acceptsChannel(int channel, std::size_t count) const;

    std::string name_;
    // Making a deferred geometry is no change a holder can see, so const reads may do it.
    mutable Geometry geometry_;
    mutable std::function<Mesh()> pendingBuild_;
};

template <typename T> struct FieldCodec;
struct CustomCodec;
/// Scene files name a mesh of the engine's MeshLibrary ("Cube"), or null for none.
template <> struct FieldCodec<std::shared_ptr<Mesh>> { static const CustomCodec& codec(); };

} // namespace orbit
