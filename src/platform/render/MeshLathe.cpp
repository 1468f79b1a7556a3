#include "platform/render/MeshLathe.h"

#include "platform/Mathf.h"
#include "platform/Vector2.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orbit::MeshShapes {
namespace {

/// The outward normal of a profile edge, in (radius, y), from `a` to `b` (bottom to top).
Vector2 edgeNormal(const LatheRing& a, const LatheRing& b) {
    const Vector2 along(b.radius - a.radius, b.y - a.y);
    const Vector2 outward(along.y, -along.x);
    const float length = outward.magnitude();
    return length > 1e-6f ? outward / length : Vector2(1.0f, 0.0f);
}

/// One ring of the turned body as written out: which profile point, and its normal in (radius, y).
struct RingOut {
    const LatheRing* point;
    Vector2 normal;
    float along;
};

} // namespace

Mesh lathe(std::span<const LatheRing> profile, int segments) {
    Mesh mesh("Lathe");
    if (profile.size() < 2) {
        return mesh;
    }
    segments = std::max(segments, 3);
    const std::size_t last = profile.size() - 1;

    // Length along the profile, for texture coordinates.
    std::vector<float> along(profile.size(), 0.0f);
    for (std::size_t i = 1; i < profile.size(); ++i) {
        along[i] =
            along[i - 1] +
            Vector2(profile[i].radius - profile[i - 1].radius, profile[i].y - profile[i - 1].y).magnitude();
    }
    const float total = std::max(along[last], 1e-6f);

    // A crease (and each end) keeps the normal of the edge it belongs to; elsewhere the two edges meet
    // half way. Each band between two profile points uses the rings written for it.
    std::vector<RingOut> rings;
    std::vector<std::pair<std::size_t, std::size_t>> bands;
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const bool hasBelow = i > 0;
        const bool hasAbove = i < last;
        const Vector2 below = hasBelow ? edgeNormal(profile[i - 1], profile[i]) : Vector2::Zero();
        const Vector2 above = hasAbove ? edgeNormal(profile[i], profile[i + 1]) : Vector2::Zero();
        const float t = along[i] / total;
        if (hasBelow) {
            const Vector2 n = profile[i].crease || !hasAbove ? below : (below + above).normalized();
            rings.push_back({&profile[i], n, t});
            bands.back().second = rings.size() - 1;
        }
        if (hasAbove) {
            if (!hasBelow || profile[i].crease) {
                rings.push_back({&profile[i], above, t});
            }
            bands.emplace_back(rings.size() - 1, 0);
        }
    }

    const int columns = segments + 1; // the seam column repeats the first so texture coordinates wrap
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    positions.reserve(rings.size() * static_cast<std::size_t>(columns));
    for (const RingOut& ring : rings) {
        for (int s = 0; s < columns; ++s) {
            const float turn = static_cast<float>(s % segments) / static_cast<float>(segments);
            const float angle = turn * 2.0f * Mathf::PI;
            const float c = std::cos(angle);
            const float sn = std::sin(angle);
            positions.emplace_back(ring.point->radius * c, ring.point->y, ring.point->radius * sn);
            normals.push_back(Vector3(ring.normal.x * c, ring.normal.y, ring.normal.x * sn).normalized());
            uvs.emplace_back(static_cast<float>(s) / static_cast<float>(segments), ring.along);
        }
    }

    std::vector<int> triangles;
    auto vertex = [&](std::size_t ring, int column) {
        return static_cast<int>(ring * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column));
    };
    for (const auto& [lower, upper] : bands) {
        for (int s = 0; s < segments; ++s) {
            const int a = vertex(lower, s);
            const int b = vertex(lower, s + 1);
            const int c = vertex(upper, s);
            const int d = vertex(upper, s + 1);
            // Clockwise seen from outside (the engine's front face); rings of radius 0 drop their
            // degenerate half.
            if (rings[lower].point->radius > 0.0f) {
                triangles.insert(triangles.end(), {a, c, b});
            }
            if (rings[upper].point->radius > 0.0f) {
                triangles.insert(triangles.end(), {b, c, d});
            }
        }
    }
    mesh.setVertices(std::move(positions));
    mesh.setNormals(std::move(normals));
    mesh.setUVs(0, std::move(uvs));
    mesh.setTriangles(std::move(triangles));
    return mesh;
}

} // namespace orbit::MeshShapes
