// The run's own models: the eight rockets (nose along +Z, sub-mesh 0 the body, sub-mesh 1 the trim, windows
// and engines lit through the glow channel), the point coin, the crystal and the smooth sphere planets are
// drawn with. Shop scenes use the same names. Bodies are turned from profiles so their normals are smooth
// round the axis; fins and wings are flat slabs with hard edges.

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshLathe.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshShapes.h"

#include <initializer_list>
#include <vector>

namespace orbit {
namespace {

using MeshShapes::LatheRing;

// Shapes are built along +Y; rockets point along +Z.
const Quaternion kAlongZ = Quaternion::Euler(90.0f, 0.0f, 0.0f);

// Each glow has its strongest channel above 1, blue at 1.3 here and red at 1.6 for the engines.
// Clamping them to 1 would change the tint as well as the strength.
const Color kWindowGlow{0.55f, 0.85f, 1.3f, 1.0f};
const Color kWarmWindowGlow{1.2f, 0.9f, 0.45f, 1.0f};
const Color kEngineGlow{1.6f, 0.75f, 0.25f, 1.0f};
const Color kBlueEngineGlow{0.45f, 0.75f, 1.7f, 1.0f};

// Uses only the x and y of `offset` and drops its z, because the place along the rocket comes from
// `z`. A profile height h ends up at z + h.
MeshPlacement alongZ(float z, Vector3 offset = {}, Vector3 scale = Vector3::One()) {
    return MeshPlacement{Vector3(offset.x, offset.y, z), kAlongZ, scale};
}

// Places a part without the turn onto Z: for slabs and boxes already laid out in rocket axes, and
// for the lander, which is built upright.
MeshPlacement at(Vector3 position, Quaternion rotation = Quaternion::Identity(),
                 Vector3 scale = Vector3::One()) {
    return MeshPlacement{position, rotation, scale};
}

// Each ring gives a height along the axis, then a radius. Two rings at one height make a flat disc
// or step, and a first or last radius of 0 closes that end.
Mesh turned(std::initializer_list<LatheRing> profile, int segments = 32) {
    return MeshShapes::lathe(std::vector<LatheRing>(profile), segments);
}

/// A flat slab: a convex outline in the XZ plane (x outwards from the body, z along it), `thickness` thick
/// along Y, with a hard edge all round.
Mesh slab(std::initializer_list<Vector2> outline, float thickness) {
    const std::vector<Vector2> points(outline);
    const float half = thickness * 0.5f;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<int> triangles;
    // Each face: a fan of corners, turned so its triangles face `normal` (the engine's clockwise front).
    auto face = [&](const std::vector<Vector3>& corners, Vector3 normal) {
        // Taken before the corners are added, so the indices start at this face's first corner.
        // Faces never share vertices: a shared one would have a single normal and the hard edge
        // would be lost.
        const int base = static_cast<int>(positions.size());
        for (const Vector3& c : corners) {
            positions.push_back(c);
            normals.push_back(normal);
        }
        // A fan round corner 0 gives two triangles fewer than there are corners, three for the
        // five-cornered shuttle wing. It fills the face properly only if the outline is convex.
        for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
            const Vector3 n = Vector3::Cross(corners[i] - corners[0], corners[i + 1] - corners[0]);
            // When the triangle turns away from the wanted normal its last two indices are
            // swapped, so an outline may be listed in either direction.
            const bool facing = Vector3::Dot(n, normal) >= 0.0f;
            const int b = base + static_cast<int>(i);
            triangles.insert(triangles.end(), {base, facing ? b : b + 1, facing ? b + 1 : b});
        }
    };
    std::vector<Vector3> top;
    std::vector<Vector3> bottom;
    for (const Vector2& p : points) {
        top.emplace_back(p.x, half, p.y);
        bottom.emplace_back(p.x, -half, p.y);
    }
    face(top, Vector3::Up());
    face(bottom, Vector3::Down());
    Vector2 centre = Vector2::Zero();
    for (const Vector2& p : points) {
        // The average of the corners lies inside a convex outline, which the outward test for the
        // side faces depends on.
        centre += p / static_cast<float>(points.size());
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector2 a = points[i];
        // The remainder joins the last corner back to the first, closing the rim.
        const Vector2 b = points[(i + 1) % points.size()];
        // A perpendicular of the edge, which may point either way. For the edge (0, 0) to (1, 0)
        // it is -Z; if the centre is at (0.5, -0.5), the edge lies on the +Z side of it, the
        // product is -0.5 and the normal is flipped to +Z.
        Vector3 outward(b.y - a.y, 0.0f, -(b.x - a.x));
        const Vector2 mid = (a + b) * 0.5f - centre;
        if (outward.x * mid.x + outward.z * mid.y < 0.0f) {
            outward = -outward;
        }
        face({{a.x, half, a.y}, {b.x, half, b.y}, {b.x, -half, b.y}, {a.x, -half, a.y}},
             outward.normalized());
    }
    Mesh mesh("Slab");
    mesh.setVertices(std::move(positions));
    mesh.setNormals(std::move(normals));
    mesh.setTriangles(std::move(triangles));
    return mesh;
}

/// `count` copies of a part spread evenly round the rocket's axis, the first at `firstAngle` degrees.
void addAround(MeshBuilder& builder, const Mesh& part, int count, float firstAngle,
               const MeshPlacement& placement, Color glow = Color::Black()) {
    for (int i = 0; i < count; ++i) {
        // Four copies from 45 degrees stand at 45, 135, 225 and 315.
        const float angle = firstAngle + 360.0f * static_cast<float>(i) / static_cast<float>(count);
        const Quaternion turn = Quaternion::AngleAxis(angle, Vector3::Forward());
        // Position and rotation are turned together, so every copy keeps the same attitude towards
        // the axis as the first.
        builder.add(
            part, MeshPlacement{turn * placement.position, turn * placement.rotation, placement.scale}, glow);
    }
}

/// A round window set into a body of `radius` at `z`, facing out at `angle` degrees round the axis.
void addWindow(MeshBuilder& builder, float radius, float z, float angle, float size,
               Color glow = kWindowGlow) {
    // Angle 0 is the top of the body, +Y, while addAround starts from wherever its placement lies,
    // mostly +X. The sphere is centred on the hull and flattened along the outward direction, so
    // about half of it stays buried.
    const Quaternion turn = Quaternion::AngleAxis(angle, Vector3::Forward());
    builder.add(MeshShapes::sphere(0.5f, 12, 6),
                MeshPlacement{turn * Vector3(0.0f, radius, z), turn, Vector3(size, size * 0.35f, size)},
                glow);
}

/// A bell nozzle whose mouth is at `z` (opening backwards) with a glowing disc inside it.
void addNozzle(MeshBuilder& builder, float radius, float z, Vector3 offset = {}, Color glow = kEngineGlow) {
    // The bell reaches 1.3 radii forward from `z`, which decides how far behind the body it must
    // go. On the default rocket, radius 0.3 at -1.45 ends at -1.06, inside a hull that begins at
    // -1.1.
    builder.add(turned({{0.0f, radius * 0.8f, true},
                        {0.0f, radius, true},
                        {radius * 0.6f, radius * 0.72f},
                        {radius * 1.1f, radius * 0.45f},
                        {radius * 1.3f, radius * 0.45f, true},
                        {radius * 1.3f, 0.0f}},
                       20),
                alongZ(z, offset));
    // Matches the inner edge of the lip at 0.8 of the radius, so it fills the opening, and sits
    // just inside the mouth.
    builder.add(MeshShapes::cylinder(radius * 0.8f, 0.02f, 16), alongZ(z + 0.02f, offset), glow);
}

Mesh defaultRocket() {
    MeshBuilder b;
    b.add(turned({{-1.1f, 0.0f, true},
                  {-1.1f, 0.4f, true},
                  {-0.95f, 0.45f},
                  {0.6f, 0.45f},
                  {0.75f, 0.44f, true},
                  {0.75f, 0.0f}}),
          alongZ(0.0f));
    addWindow(b, 0.45f, 0.25f, 0.0f, 0.26f);
    // The nose begins where the body ends, at 0.75, with radius 0.445 against 0.44, so its edge
    // covers the seam.
    b.addSubMesh(turned({{0.75f, 0.0f, true},
                         {0.75f, 0.445f, true},
                         {1.05f, 0.4f},
                         {1.35f, 0.3f},
                         {1.6f, 0.16f},
                         {1.75f, 0.05f},
                         {1.78f, 0.0f}}),
                 alongZ(0.0f));
    // Fin roots lie at 0.4 from the axis, under the 0.45 hull, so no gap shows along the curved
    // side.
    addAround(b, slab({{0.0f, -1.1f}, {0.5f, -1.35f}, {0.5f, -1.05f}, {0.0f, -0.35f}}, 0.07f), 3, 0.0f,
              at({0.4f, 0.0f, 0.0f}));
    addNozzle(b, 0.3f, -1.45f);
    return b.build("Rocket_Default");
}

Mesh stinger() {
    MeshBuilder b;
    b.add(turned({{-1.3f, 0.0f, true},
                  {-1.3f, 0.24f, true},
                  {-1.15f, 0.28f},
                  {0.7f, 0.28f},
                  {1.2f, 0.2f},
                  {1.7f, 0.09f},
                  {2.1f, 0.0f}}),
          alongZ(0.0f));
    addWindow(b, 0.27f, 0.6f, 0.0f, 0.2f, kWarmWindowGlow);
    // Front and tail fins both start at 45 degrees, so they line up in an X and leave the window
    // at the top clear. The front roots go as deep as 0.18 because the hull has narrowed to about
    // 0.19 at their forward end.
    addAround(b, slab({{0.0f, 0.9f}, {0.28f, 0.75f}, {0.28f, 0.85f}, {0.0f, 1.25f}}, 0.04f), 4, 45.0f,
              at({0.18f, 0.0f, 0.0f}));
    // Slightly wider and longer than the hull's own tip, 0.095 against 0.09 and 2.12 against 2.1,
    // so the two surfaces do not coincide.
    b.addSubMesh(turned({{1.7f, 0.0f, true}, {1.7f, 0.095f, true}, {2.12f, 0.0f}}, 24), alongZ(0.0f));
    addAround(b, slab({{0.0f, -1.3f}, {0.8f, -1.45f}, {0.8f, -1.2f}, {0.0f, 0.1f}}, 0.05f), 4, 45.0f,
              at({0.2f, 0.0f, 0.0f}));
    addNozzle(b, 0.2f, -1.56f, {}, kBlueEngineGlow);
    return b.build("Rocket_Stinger");
}

Mesh soyuz() {
    MeshBuilder b;
    b.add(turned({{-1.2f, 0.0f, true},
                  {-1.2f, 0.28f, true},
                  {0.3f, 0.32f},
                  {0.55f, 0.36f, true},
                  {0.95f, 0.36f, true},
                  {1.0f, 0.42f, true},
                  {1.35f, 0.42f},
                  {1.7f, 0.3f},
                  {1.95f, 0.0f}}),
          alongZ(0.0f));
    // The strap-on boosters taper to a point at the top, the rocket's look from any side.
    addAround(
        b,
        turned({{-1.2f, 0.0f, true}, {-1.2f, 0.2f, true}, {-0.5f, 0.21f}, {0.2f, 0.12f}, {0.55f, 0.0f}}, 20),
        4, 0.0f, alongZ(0.0f, {0.44f, 0.0f, 0.0f}));
    // A band 0.01 outside the 0.36 collar it wraps; at equal radius the two surfaces would fight
    // for the same pixels.
    b.addSubMesh(turned({{0.55f, 0.0f, true}, {0.55f, 0.37f, true}, {0.95f, 0.37f, true}, {0.95f, 0.0f}}));
    addWindow(b, 0.42f, 1.2f, 0.0f, 0.18f);
    // Uses the boosters' starting angle, so each fin sits on a booster: the root at 0.62 is just
    // inside the booster's outer side at 0.64 (0.44 + 0.2).
    addAround(b, slab({{0.0f, -1.2f}, {0.22f, -1.35f}, {0.22f, -1.15f}, {0.0f, -0.9f}}, 0.04f), 4, 0.0f,
              at({0.62f, 0.0f, 0.0f}));
    addNozzle(b, 0.16f, -1.42f);
    // Discs share the boosters' offset and angles and lie just behind their flat ends at -1.2,
    // where the glow can be seen.
    addAround(b, MeshShapes::cylinder(0.12f, 0.02f, 12), 4, 0.0f, alongZ(-1.22f, {0.44f, 0.0f, 0.0f}),
              kEngineGlow);
    return b.build("Rocket_Soyuz");
}

Mesh shuttle() {
    MeshBuilder b;
    b.add(turned({{-1.2f, 0.0f, true},
                  {-1.2f, 0.3f, true},
                  {-1.05f, 0.36f},
                  {0.8f, 0.36f},
                  {1.1f, 0.3f},
                  {1.3f, 0.18f},
                  {1.4f, 0.0f}}),
          alongZ(0.0f));
    const Mesh wing =
        slab({{0.0f, -1.15f}, {1.15f, -1.15f}, {1.15f, -0.9f}, {0.3f, 0.45f}, {0.0f, 0.7f}}, 0.08f);
    b.add(wing, at({0.2f, -0.18f, 0.0f}));
    // The same outline mirrored by an x scale of -1. The offset changes sign with it, so both
    // roots are 0.2 from the middle, inside the hull.
    b.add(wing, at({-0.2f, -0.18f, 0.0f}, Quaternion::Identity(), {-1.0f, 1.0f, 1.0f}));
    for (const float x : {-0.12f, 0.12f}) {
        // The factor turns -0.12 and 0.12 into angles of -21.6 and 21.6 degrees, a pair of windows
        // either side of the top.
        addWindow(b, 0.3f, 0.95f, x * 180.0f, 0.16f);
    }
    // A quarter turn about Z points the slab's outward x upwards, making a tail fin. Its root at
    // 0.3 is below the 0.36 hull surface.
    b.addSubMesh(slab({{0.0f, -1.2f}, {0.8f, -1.15f}, {0.8f, -0.9f}, {0.0f, -0.3f}}, 0.06f),
                 at({0.0f, 0.3f, 0.0f}, Quaternion::AngleAxis(90.0f, Vector3::Forward())));
    b.add(turned({{1.25f, 0.0f, true}, {1.25f, 0.24f, true}, {1.32f, 0.16f}, {1.41f, 0.0f}}), alongZ(0.0f));
    for (const Vector3 offset :
         {Vector3(0.0f, 0.12f, 0.0f), Vector3(-0.15f, -0.1f, 0.0f), Vector3(0.15f, -0.1f, 0.0f)}) {
        addNozzle(b, 0.11f, -1.35f, offset);
    }
    return b.build("Rocket_Shuttle");
}

Mesh spaceStation() {
    MeshBuilder b;
    b.add(turned({{-1.2f, 0.0f},
                  {-1.18f, 0.18f},
                  {-1.1f, 0.28f},
                  {-0.95f, 0.3f, true},
                  {-0.6f, 0.3f, true},
                  {-0.55f, 0.22f, true},
                  {-0.3f, 0.22f, true},
                  {-0.25f, 0.34f, true},
                  {0.25f, 0.34f, true},
                  {0.3f, 0.22f, true},
                  {0.55f, 0.22f, true},
                  {0.6f, 0.3f, true},
                  {0.95f, 0.3f, true},
                  {1.1f, 0.28f},
                  {1.18f, 0.18f},
                  {1.2f, 0.0f}}),
          alongZ(0.0f));
    // Spokes are turned to lie across the axis. Centred at 0.55 and 0.55 long, each runs from
    // 0.275 to 0.825, ending inside both the 0.34 hub and the ring, whose inner edge is at 0.76.
    addAround(b, MeshShapes::cylinder(0.05f, 0.55f, 12), 4, 45.0f,
              at({0.55f, 0.0f, 0.0f}, Quaternion::AngleAxis(90.0f, Vector3::Forward())));
    for (const float z : {-0.8f, 0.8f}) {
        addAround(b, MeshShapes::sphere(0.5f, 10, 5), 6, 0.0f,
                  at({0.0f, 0.3f, z}, Quaternion::Identity(), {0.1f, 0.03f, 0.1f}), kWarmWindowGlow);
    }
    b.addSubMesh(MeshShapes::torus(0.85f, 0.09f, 48, 12), alongZ(0.0f));
    // Ring radius 0.85 plus tube 0.09 gives 0.94, so these windows sit on the ring's outer rim, 30
    // degrees apart.
    addAround(b, MeshShapes::sphere(0.5f, 10, 5), 12, 15.0f,
              at({0.0f, 0.94f, 0.0f}, Quaternion::Identity(), {0.09f, 0.03f, 0.09f}), kWindowGlow);
    for (const float z : {-0.75f, 0.75f}) {
        // One box passes through the body and forms the panels on both sides. With a depth of 0.42
        // at 0.75 it begins at 0.54 along the axis, clear of the ring round the middle.
        b.add(MeshShapes::box({2.9f, 0.03f, 0.42f}), at({0.0f, 0.0f, z}));
    }
    // The spar is 0.08 across against a panel thickness of 0.03, so it stands out on both faces.
    b.add(MeshShapes::cylinder(0.04f, 2.9f, 8),
          at({0.0f, 0.0f, 0.75f}, Quaternion::AngleAxis(90.0f, Vector3::Forward())));
    b.add(MeshShapes::cylinder(0.04f, 2.9f, 8),
          at({0.0f, 0.0f, -0.75f}, Quaternion::AngleAxis(90.0f, Vector3::Forward())));
    return b.build("Rocket_SpaceStation");
}

Mesh apollo() {
    MeshBuilder b;
    b.add(
        turned({{-1.3f, 0.0f, true}, {-1.3f, 0.4f, true}, {-1.25f, 0.43f}, {0.1f, 0.43f, true}, {0.1f, 0.0f}},
               24),
        alongZ(0.0f));
    // The capsule starts at the module's front end, 0.1, with radius 0.44 against 0.43, leaving a
    // fine lip at the joint.
    b.add(turned({{0.1f, 0.0f, true},
                  {0.1f, 0.44f, true},
                  {0.16f, 0.45f, true},
                  {0.68f, 0.17f},
                  {0.74f, 0.1f},
                  {0.77f, 0.0f}},
                 24),
          alongZ(0.0f));
    // At z 0.38 the cone has narrowed from 0.45 to about 0.33, so a distance of 0.33 puts both
    // windows on its surface, 35 degrees either side of the top.
    for (const float angle : {-35.0f, 35.0f}) {
        const Quaternion turn = Quaternion::AngleAxis(angle, Vector3::Forward());
        b.add(MeshShapes::sphere(0.5f, 12, 6),
              MeshPlacement{turn * Vector3(0.0f, 0.33f, 0.38f),
                            turn * Quaternion::Euler(-30.0f, 0.0f, 0.0f),
                            {0.13f, 0.05f, 0.13f}},
              kWindowGlow);
    }
    b.addSubMesh(turned({{-1.7f, 0.0f, true},
                         {-1.7f, 0.36f, true},
                         {-1.55f, 0.31f},
                         {-1.4f, 0.26f},
                         {-1.3f, 0.25f, true},
                         {-1.3f, 0.0f}},
                        24),
                 alongZ(0.0f));
    b.add(MeshShapes::cylinder(0.3f, 0.02f, 20), alongZ(-1.68f), kEngineGlow);
    // Blocks 0.12 wide centred at 0.46 start at 0.4, so they are sunk 0.03 into the 0.43 module.
    addAround(b, MeshShapes::box({0.12f, 0.12f, 0.12f}), 4, 45.0f, at({0.46f, 0.0f, -0.2f}));
    // Starts at 0.72, inside the capsule tip that closes at 0.77, so the two join without a gap.
    b.add(turned({{0.72f, 0.0f, true}, {0.72f, 0.05f, true}, {0.92f, 0.04f, true}, {0.95f, 0.0f}}, 12),
          alongZ(0.0f));
    return b.build("Rocket_Apollo");
}

Mesh shuttleBooster() {
    MeshBuilder b;
    b.add(turned({{-1.2f, 0.0f},
                  {-1.17f, 0.28f},
                  {-1.05f, 0.4f},
                  {0.8f, 0.4f},
                  {1.15f, 0.33f},
                  {1.45f, 0.18f},
                  {1.62f, 0.0f}}),
          alongZ(0.0f));
    // Built once and placed on both sides. Offset 0.6 less radius 0.17 leaves the inner side at
    // 0.43, just clear of the 0.4 body.
    const Mesh booster = turned({{-1.3f, 0.0f, true},
                                 {-1.3f, 0.17f, true},
                                 {0.85f, 0.17f, true},
                                 {0.85f, 0.16f},
                                 {1.05f, 0.12f},
                                 {1.22f, 0.0f}},
                                24);
    b.addSubMesh(booster, alongZ(0.0f, {0.6f, 0.0f, 0.0f}));
    b.add(booster, alongZ(0.0f, {-0.6f, 0.0f, 0.0f}));
    for (const float x : {-0.6f, 0.6f}) {
        addNozzle(b, 0.13f, -1.48f, {x, 0.0f, 0.0f});
        for (const float z : {-0.9f, 0.6f}) {
            // Halving x centres the strut at 0.3. It spans 0.05 to 0.55 and so bridges the gap
            // between body and booster with both ends hidden.
            b.add(MeshShapes::box({0.5f, 0.05f, 0.05f}), at({x * 0.5f, 0.0f, z}));
        }
    }
    for (const float z : {-0.6f, -0.2f, 0.2f}) {
        // Angle 180 puts this row on the underside, opposite the place angle 0 gives the other
        // rockets' windows.
        addWindow(b, 0.4f, z, 180.0f, 0.1f, kWarmWindowGlow);
    }
    return b.build("Rocket_ShuttleBooster");
}

// Stands upright along +Y with its window towards +Z, so its parts are placed with `at`, not
// alongZ.
Mesh moonLander() {
    MeshBuilder b;
    // Descent stage: an eight-sided drum, gold foil all round.
    b.add(MeshShapes::cylinder(0.6f, 0.55f, 8), at({0.0f, 0.0f, 0.0f}, Quaternion::Euler(0.0f, 22.5f, 0.0f)));
    for (const float x : {-1.0f, 1.0f}) {
        for (const float z : {-1.0f, 1.0f}) {
            // Normalising makes the factors below real distances from the centre; the raw corner
            // (1, 1) is 1.41 long.
            const Vector3 out = Vector3(x, 0.0f, z).normalized();
            const Quaternion lean =
                Quaternion::FromToRotation(Vector3::Up(), (out * 0.55f + Vector3(0, 1.0f, 0)).normalized());
            b.add(MeshShapes::cylinder(0.04f, 0.9f, 8), at(out * 0.72f + Vector3(0.0f, -0.42f, 0.0f), lean));
            b.add(MeshShapes::cylinder(0.13f, 0.03f, 12), at(out * 0.95f + Vector3(0.0f, -0.8f, 0.0f)));
        }
    }
    b.add(turned({{-0.48f, 0.0f, true},
                  {-0.48f, 0.26f, true},
                  {-0.38f, 0.2f},
                  {-0.28f, 0.12f, true},
                  {-0.28f, 0.0f}},
                 20),
          at({}));
    // Centred on the bell's flat end at -0.48, so half its thickness shows below.
    b.add(MeshShapes::cylinder(0.2f, 0.02f, 16), at({0.0f, -0.48f, 0.0f}), kEngineGlow);
    // Ascent stage: the faceted cabin, its window looking forward, and a dish on a mast.
    b.addSubMesh(
        turned(
            {{0.27f, 0.0f, true}, {0.27f, 0.48f, true}, {0.62f, 0.46f}, {0.78f, 0.34f, true}, {0.8f, 0.0f}},
            6),
        at({}));
    // Flattened along Z because it faces forwards; addWindow would turn it away from the Z axis
    // instead.
    b.add(MeshShapes::sphere(0.5f, 12, 6),
          at({0.0f, 0.55f, 0.43f}, Quaternion::Identity(), {0.28f, 0.2f, 0.08f}), kWindowGlow);
    // A 0.4 mast centred at 0.95 ends at 1.15, the height at which the dish is placed.
    b.add(MeshShapes::cylinder(0.025f, 0.4f, 6), at({0.32f, 0.95f, -0.1f}));
    b.add(turned({{0.0f, 0.0f, true}, {0.0f, 0.2f, true}, {0.06f, 0.0f}}, 16),
          at({0.32f, 1.15f, -0.1f}, Quaternion::Euler(-30.0f, 0.0f, 0.0f)));
    return b.build("Rocket_MoonLander");
}

// A thick disc with a raised rim, round enough to stay smooth when seen large, so a spinning coin glints.
Mesh coin() {
    MeshBuilder b;
    b.add(MeshShapes::cylinder(0.95f, 0.16f, 48));
    // The tube's radius of 0.1 exceeds half the disc's thickness, 0.08, so the rim rises 0.02
    // above each face.
    b.add(MeshShapes::torus(0.95f, 0.1f, 48, 10));
    return b.build("Coin");
}

// Eight facets above and below: a cut gem whose faces take the light one after the other as it turns.
Mesh crystal() {
    MeshBuilder b;
    // Cones are centred on their middle: each is lifted so the two bases meet at the gem's girdle.
    b.add(MeshShapes::cone(0.65f, 1.0f, 8), at({0.0f, 0.5f, 0.0f}));
    // Turned upside down and lowered by half its height, this cone has its base at y = 0, as the
    // upper one does. Equal radius and side count let the edges meet; the gem spans -0.7 to 1.
    b.add(MeshShapes::cone(0.65f, 0.7f, 8),
          MeshPlacement{{0.0f, -0.35f, 0.0f}, Quaternion::Euler(180.0f, 0.0f, 0.0f)});
    return b.build("Crystal");
}

/// Planets are seen large in the shops and the scenery, where the plain sphere's edge shows its facets.
Mesh planetSphere() {
    Mesh mesh = MeshShapes::sphere(0.5f, 56, 32);
    // The sphere is not made through MeshBuilder, whose build call names the other models, so the
    // name is set here.
    mesh.setName("PlanetSphere");
    return mesh;
}

} // namespace

// The first argument is the name that scenes, shops included, refer to. The same text is also
// given to the mesh itself, so keep the two in step when renaming.
ORBIT_REGISTER_MESH("Rocket_Default", defaultRocket);
ORBIT_REGISTER_MESH("Rocket_Stinger", stinger);
ORBIT_REGISTER_MESH("Rocket_Soyuz", soyuz);
ORBIT_REGISTER_MESH("Rocket_Shuttle", shuttle);
ORBIT_REGISTER_MESH("Rocket_SpaceStation", spaceStation);
ORBIT_REGISTER_MESH("Rocket_Apollo", apollo);
ORBIT_REGISTER_MESH("Rocket_ShuttleBooster", shuttleBooster);
ORBIT_REGISTER_MESH("Rocket_MoonLander", moonLander);
ORBIT_REGISTER_MESH("Coin", coin);
ORBIT_REGISTER_MESH("Crystal", crystal);
ORBIT_REGISTER_MESH("PlanetSphere", planetSphere);

} // namespace orbit
