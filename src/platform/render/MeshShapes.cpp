#include "platform/render/MeshShapes.h"

#include "platform/Mathf.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orbit::MeshShapes {
namespace {

/// Vertices and triangles collected while a shape is generated.
struct Geometry {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<int> indices;

    int add(Vector3 position, Vector3 normal, Vector2 uv) {
        positions.push_back(position);
        normals.push_back(normal.normalized());
        uvs.push_back(uv);
        return static_cast<int>(positions.size()) - 1;
    }
    void triangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }

    Mesh toMesh() {
        Mesh mesh;
        mesh.setVertices(std::move(positions));
        mesh.setNormals(std::move(normals));
        mesh.setUVs(0, std::move(uvs));
        mesh.setTriangles(std::move(indices), 0);
        return mesh;
    }
};

/// A flat grid of cells facing `normal`; `across` is the face's right-hand axis seen from the front.
void gridFace(Geometry& geometry, Vector3 center, Vector3 normal, Vector3 across, float halfAcross,
              float halfUp, int cellsAcross, int cellsUp) {
    // With up = Cross(across, normal), Cross(up, across) == normal: the winding faces the front.
    const Vector3 up = Vector3::Cross(across, normal);
    const int first = static_cast<int>(geometry.positions.size());
    for (int i = 0; i <= cellsUp; ++i) {
        const float v = static_cast<float>(i) / static_cast<float>(cellsUp);
        for (int j = 0; j <= cellsAcross; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(cellsAcross);
            const Vector3 p = center + across * Mathf::LerpUnclamped(-halfAcross, halfAcross, u) +
                              up * Mathf::LerpUnclamped(-halfUp, halfUp, v);
            geometry.add(p, normal, {u, v});
        }
    }
    const int stride = cellsAcross + 1;
    for (int i = 0; i < cellsUp; ++i) {
        for (int j = 0; j < cellsAcross; ++j) {
            const int a = first + i * stride + j;
            const int b = a + stride; // one step up
            const int c = a + 1;      // one step across
            const int d = b + 1;
            geometry.triangle(a, b, c);
            geometry.triangle(b, d, c);
        }
    }
}

/// A point of a profile that is turned about the Y axis; `normal` is (radial, vertical).
struct ProfilePoint {
    float radius;
    float y;
    Vector2 normal;
    float v;
};

/// Turns a profile about Y. The profile must run over the outside from top to bottom (clockwise with
/// the radius to the right and Y up), which makes every triangle face outwards. Points on the axis
/// become poles: their degenerate triangles are left out.
void lathe(Geometry& geometry, const std::vector<ProfilePoint>& profile, int segments) {
    const int first = static_cast<int>(geometry.positions.size());
    const int stride = segments + 1;
    for (const ProfilePoint& point : profile) {
        for (int j = 0; j <= segments; ++j) {
            // The seam column repeats column 0 exactly, so the surface closes without a crack.
            const float angle =
                2.0f * Mathf::PI * static_cast<float>(j % segments) / static_cast<float>(segments);
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            geometry.add({point.radius * c, point.y, point.radius * s},
                         {point.normal.x * c, point.normal.y, point.normal.x * s},
                         {static_cast<float>(j) / static_cast<float>(segments), point.v});
        }
    }
    for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
        const bool topPole = profile[k].radius == 0.0f;
        const bool bottomPole = profile[k + 1].radius == 0.0f;
        for (int j = 0; j < segments; ++j) {
            const int a = first + static_cast<int>(k) * stride + j;
            const int b = a + 1;      // next around
            const int c = a + stride; // next down the profile
            const int d = c + 1;
            if (!topPole) {
                geometry.triangle(a, b, c);
            }
            if (!bottomPole) {
                geometry.triangle(b, d, c);
            }
        }
    }
}

/// Points of a circle arc in the profile plane: centre (0, centerY), angles from the +Y axis towards +radius.
void arc(std::vector<ProfilePoint>& profile, float radius, float centerY, float fromRadians, float toRadians,
         int steps, bool includeFirst, float vFrom, float vTo) {
    for (int k = includeFirst ? 0 : 1; k <= steps; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        const float theta = Mathf::LerpUnclamped(fromRadians, toRadians, t);
        float s = std::sin(theta);
        float c = std::cos(theta);
        // Poles must sit exactly on the axis for the degenerate-triangle test and a closed surface.
        if (std::abs(s) < 1e-6f) {
            s = 0.0f;
            c = c > 0.0f ? 1.0f : -1.0f;
        }
        if (std::abs(c) < 1e-6f) {
            c = 0.0f;
            s = s > 0.0f ? 1.0f : -1.0f;
        }
        profile.push_back({radius * s, centerY + radius * c, {s, c}, Mathf::LerpUnclamped(vFrom, vTo, t)});
    }
}

} // namespace

Mesh box(Vector3 size) {
    Geometry geometry;
    const Vector3 h = size * 0.5f;
    struct Face {
        Vector3 normal;
        Vector3 across;
        float depth, halfAcross, halfUp;
    };
    const Face faces[] = {
        {Vector3::Right(), Vector3::Forward(), h.x, h.z, h.y},
        {Vector3::Left(), Vector3::Back(), h.x, h.z, h.y},
        {Vector3::Up(), Vector3::Right(), h.y, h.x, h.z},
        {Vector3::Down(), Vector3::Right(), h.y, h.x, h.z},
        {Vector3::Forward(), Vector3::Left(), h.z, h.x, h.y},
        {Vector3::Back(), Vector3::Right(), h.z, h.x, h.y},
    };
    for (const Face& face : faces) {
        gridFace(geometry, face.normal * face.depth, face.normal, face.across, face.halfAcross, face.halfUp,
                 1, 1);
    }
    return geometry.toMesh();
}

Mesh quad(Vector2 size) {
    Geometry geometry;
    gridFace(geometry, Vector3::Zero(), Vector3::Back(), Vector3::Right(), size.x * 0.5f, size.y * 0.5f, 1,
             1);
    return geometry.toMesh();
}

Mesh plane(Vector2 size, int subdivisions) {
    Geometry geometry;
    const int cells = std::max(subdivisions, 1);
    gridFace(geometry, Vector3::Zero(), Vector3::Up(), Vector3::Right(), size.x * 0.5f, size.y * 0.5f, cells,
             cells);
    return geometry.toMesh();
}

Mesh sphere(float radius, int segments, int rings) {
    Geometry geometry;
    std::vector<ProfilePoint> profile;
    arc(profile, radius, 0.0f, 0.0f, Mathf::PI, std::max(rings, 2), true, 1.0f, 0.0f);
    lathe(geometry, profile, std::max(segments, 3));
    return geometry.toMesh();
}

Mesh capsule(float radius, float height, int segments, int capRings) {
    Geometry geometry;
    const int steps = std::max(capRings, 1);
    const float half = std::max(height * 0.5f - radius, 0.0f); // half the straight middle part
    const float total = 2.0f * (half + radius);
    const float vEquatorTop = (half * 2.0f + radius) / total;
    const float vEquatorBottom = radius / total;
    std::vector<ProfilePoint> profile;
    arc(profile, radius, half, 0.0f, Mathf::PI * 0.5f, steps, true, 1.0f, vEquatorTop);
    // Without a straight part the two equator rings would coincide and make zero-area triangles.
    arc(profile, radius, -half, Mathf::PI * 0.5f, Mathf::PI, steps, half > 0.0f, vEquatorBottom, 0.0f);
    lathe(geometry, profile, std::max(segments, 3));
    return geometry.toMesh();
}

Mesh cylinder(float radius, float height, int segments) {
    Geometry geometry;
    const int around = std::max(segments, 3);
    const float h = height * 0.5f;
    lathe(geometry, {{0.0f, h, {0, 1}, 0.0f}, {radius, h, {0, 1}, 1.0f}}, around);
    lathe(geometry, {{radius, h, {1, 0}, 1.0f}, {radius, -h, {1, 0}, 0.0f}}, around);
    lathe(geometry, {{radius, -h, {0, -1}, 1.0f}, {0.0f, -h, {0, -1}, 0.0f}}, around);
    return geometry.toMesh();
}

Mesh cone(float radius, float height, int segments) {
    Geometry geometry;
    const int around = std::max(segments, 3);
    const float h = height * 0.5f;
    // The side normal is the profile's slope turned outwards, the same all the way up for smooth shading.
    const Vector2 side = Vector2(height, radius).normalized();
    lathe(geometry, {{0.0f, h, side, 1.0f}, {radius, -h, side, 0.0f}}, around);
    lathe(geometry, {{radius, -h, {0, -1}, 1.0f}, {0.0f, -h, {0, -1}, 0.0f}}, around);
    return geometry.toMesh();
}

Mesh torus(float radius, float tubeRadius, int segments, int tubeSegments) {
    Geometry geometry;
    const int tube = std::max(tubeSegments, 3);
    std::vector<ProfilePoint> profile;
    for (int k = 0; k <= tube; ++k) {
        // Starting at the top of the tube and heading outwards keeps the profile clockwise.
        const float psi = 2.0f * Mathf::PI * static_cast<float>(k % tube) / static_cast<float>(tube);
        const float s = std::sin(psi);
        const float c = std::cos(psi);
        profile.push_back({radius + tubeRadius * s,
                           tubeRadius * c,
                           {s, c},
                           static_cast<float>(k) / static_cast<float>(tube)});
    }
    lathe(geometry, profile, std::max(segments, 3));
    return geometry.toMesh();
}

Mesh annulus(float innerRadius, float outerRadius, int segments) {
    Geometry geometry;
    const int around = std::max(segments, 3);
    lathe(geometry, {{innerRadius, 0.0f, {0, 1}, 0.0f}, {outerRadius, 0.0f, {0, 1}, 1.0f}}, around);
    lathe(geometry, {{outerRadius, 0.0f, {0, -1}, 1.0f}, {innerRadius, 0.0f, {0, -1}, 0.0f}}, around);
    return geometry.toMesh();
}

} // namespace orbit::MeshShapes
