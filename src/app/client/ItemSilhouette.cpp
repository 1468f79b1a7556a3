/*
 * Turns meshes into a flat, shaded list of screen triangles in two passes. The first places and
 * lights every triangle while measuring the bounds of all parts together; the second, after
 * sorting by depth, scales and centres them in the box. The scale depends on the complete bounds,
 * so no vertex can be written before all parts are read.
 */
#include "app/client/ItemSilhouette.h"

#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace orbit::client {
namespace {

struct Triangle {
    std::array<Vector3, 3> corners; ///< turned, in the picture's space
    Color color;
};

/// Light travelling down, away from the viewer and from the upper left.
const Vector3 kLight = Vector3(0.45f, -0.6f, 0.65f).normalized();
// The share of its colour a face keeps when edge-on to the light; one facing it squarely gets the
// full colour.
constexpr float kAmbient = 0.35f;

} // namespace

std::vector<TexturedVertex> silhouetteTriangles(const std::vector<SilhouettePart>& parts,
                                                const Quaternion& turn, const Rect& box) {
    std::vector<Triangle> triangles;
    // The bounds start inside out, so the first corner replaces all four.
    float minX = std::numeric_limits<float>::max();
    float minY = minX;
    float maxX = -minX;
    float maxY = -minX;
    for (const SilhouettePart& part : parts) {
        if (part.mesh == nullptr) {
            continue;
        }
        const std::vector<Vector3>& vertices = part.mesh->vertices();
        const std::vector<int> indices = part.mesh->allTriangles();
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            Triangle t;
            for (int k = 0; k < 3; ++k) {
                const Vector3 v = vertices[static_cast<std::size_t>(indices[i + k])];
                const Vector3 scaled{v.x * part.scale.x, v.y * part.scale.y, v.z * part.scale.z};
                // The part's own scale and rotation come first, then the turn shared by the whole
                // picture.
                t.corners[k] = turn * (part.rotation * scaled);
                minX = std::min(minX, t.corners[k].x);
                maxX = std::max(maxX, t.corners[k].x);
                minY = std::min(minY, t.corners[k].y);
                maxY = std::max(maxY, t.corners[k].y);
            }
            const Vector3 normal =
                Vector3::Cross(t.corners[1] - t.corners[0], t.corners[2] - t.corners[0]).normalized();
            // Both faces of a triangle take the light, so open meshes and either winding shade alike.
            const float lit = kAmbient + (1 - kAmbient) * std::abs(Vector3::Dot(normal, kLight));
            t.color = Color(part.color.r * lit, part.color.g * lit, part.color.b * lit, part.color.a);
            triangles.push_back(t);
        }
    }
    std::vector<TexturedVertex> out;
    // Without triangles, or with no width or height, the scale below would divide by zero, so the
    // result is empty.
    if (triangles.empty() || maxX <= minX || maxY <= minY) {
        return out;
    }
    // The viewer looks along +Z: the farthest triangles go first.
    std::sort(triangles.begin(), triangles.end(), [](const Triangle& a, const Triangle& b) {
        // The sum of the three depths orders triangles as their average would, without dividing.
        return a.corners[0].z + a.corners[1].z + a.corners[2].z >
               b.corners[0].z + b.corners[1].z + b.corners[2].z;
    });
    // The smaller ratio keeps the proportions: a picture 2 wide and 4 high in a 100 by 100 box
    // gets min(50, 25) = 25 and covers 50 by 100.
    const float scale = std::min(box.width / (maxX - minX), box.height / (maxY - minY));
    const Vector2 centre = box.center();
    const float midX = (minX + maxX) / 2;
    const float midY = (minY + maxY) / 2;
    out.reserve(triangles.size() * 3);
    for (const Triangle& t : triangles) {
        for (const Vector3& corner : t.corners) {
            TexturedVertex v;
            v.x = centre.x + (corner.x - midX) * scale;
            v.y = centre.y + (corner.y - midY) * scale;
            // All vertices share one texture point, so the shading comes from the vertex colours
            // alone.
            v.u = 0.5f;
            v.v = 0.5f;
            v.color = t.color;
            out.push_back(v);
        }
    }
    return out;
}

} // namespace orbit::client
