// The run's own models, built from the engine's shapes: the eight rockets (nose along +Z, sub-mesh 0 the
// body, sub-mesh 1 the trim), the point coin and the crystal. Shop scenes use the same names.

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshShapes.h"

namespace orbit {
namespace {

// Shapes are built along +Y; rockets point along +Z.
const Quaternion kAlongZ = Quaternion::Euler(90.0f, 0.0f, 0.0f);

MeshPlacement alongZ(float z, Vector3 scale = Vector3::One(), Vector3 offset = {}) {
    return MeshPlacement{Vector3(offset.x, offset.y, z), kAlongZ, scale};
}

MeshPlacement at(Vector3 position) {
    return MeshPlacement{position, Quaternion::Identity(), Vector3::One()};
}

/// Fins spread evenly round the tail, `count` of them.
void addFins(MeshBuilder& builder, int count, float radius, float z, Vector3 finSize) {
    for (int i = 0; i < count; ++i) {
        const float angle = 360.0f * static_cast<float>(i) / static_cast<float>(count);
        const Quaternion turn = Quaternion::AngleAxis(angle, Vector3::Forward());
        builder.add(MeshShapes::box(finSize),
                    MeshPlacement{turn * Vector3(radius, 0.0f, z), turn, Vector3::One()});
    }
}

Mesh defaultRocket() {
    MeshBuilder b;
    b.add(MeshShapes::cylinder(0.45f, 2.2f), alongZ(0.0f));
    b.addSubMesh(MeshShapes::cone(0.45f, 0.9f), alongZ(1.55f));
    addFins(b, 3, 0.55f, -0.9f, {0.35f, 0.06f, 0.6f});
    return b.build("Rocket_Default");
}

Mesh stinger() {
    MeshBuilder b;
    b.add(MeshShapes::cylinder(0.3f, 2.6f), alongZ(0.0f));
    b.addSubMesh(MeshShapes::cone(0.3f, 1.3f), alongZ(1.95f));
    addFins(b, 4, 0.55f, -1.0f, {0.6f, 0.05f, 0.9f});
    return b.build("Rocket_Stinger");
}

Mesh soyuz() {
    MeshBuilder b;
    b.add(MeshShapes::cylinder(0.4f, 2.0f), alongZ(0.0f));
    b.add(MeshShapes::cone(0.4f, 0.7f), alongZ(1.35f));
    b.addSubMesh(MeshShapes::cone(0.25f, 1.2f), alongZ(-0.6f, Vector3::One(), {0.55f, 0.0f, 0.0f}));
    b.add(MeshShapes::cone(0.25f, 1.2f), alongZ(-0.6f, Vector3::One(), {-0.55f, 0.0f, 0.0f}));
    b.add(MeshShapes::cone(0.25f, 1.2f), alongZ(-0.6f, Vector3::One(), {0.0f, 0.55f, 0.0f}));
    b.add(MeshShapes::cone(0.25f, 1.2f), alongZ(-0.6f, Vector3::One(), {0.0f, -0.55f, 0.0f}));
    return b.build("Rocket_Soyuz");
}

Mesh shuttle() {
    MeshBuilder b;
    b.add(MeshShapes::capsule(0.35f, 2.6f), alongZ(0.0f));
    b.addSubMesh(MeshShapes::box({2.0f, 0.08f, 1.2f}), at({0.0f, -0.1f, -0.5f}));
    b.add(MeshShapes::box({0.06f, 0.7f, 0.6f}), at({0.0f, 0.4f, -1.0f}));
    return b.build("Rocket_Shuttle");
}

Mesh spaceStation() {
    MeshBuilder b;
    b.add(MeshShapes::cylinder(0.3f, 2.4f), alongZ(0.0f));
    b.addSubMesh(MeshShapes::torus(0.9f, 0.1f), alongZ(0.0f));
    b.add(MeshShapes::box({2.6f, 0.05f, 0.5f}), at({0.0f, 0.0f, 0.6f}));
    b.add(MeshShapes::box({2.6f, 0.05f, 0.5f}), at({0.0f, 0.0f, -0.6f}));
    return b.build("Rocket_SpaceStation");
}

Mesh apollo() {
    MeshBuilder b;
    b.add(MeshShapes::cylinder(0.42f, 1.4f), alongZ(-0.4f));
    b.add(MeshShapes::cone(0.42f, 0.8f), alongZ(0.7f));
    b.addSubMesh(MeshShapes::cylinder(0.05f, 0.6f), alongZ(1.35f));
    b.add(MeshShapes::cone(0.3f, 0.5f), alongZ(-1.25f, {1.0f, -1.0f, 1.0f}));
    return b.build("Rocket_Apollo");
}

Mesh shuttleBooster() {
    MeshBuilder b;
    b.add(MeshShapes::capsule(0.32f, 2.4f), alongZ(0.0f));
    b.addSubMesh(MeshShapes::capsule(0.16f, 2.2f), alongZ(-0.1f, Vector3::One(), {0.5f, 0.0f, 0.0f}));
    b.add(MeshShapes::capsule(0.16f, 2.2f), alongZ(-0.1f, Vector3::One(), {-0.5f, 0.0f, 0.0f}));
    b.add(MeshShapes::box({1.6f, 0.06f, 0.8f}), at({0.0f, 0.0f, -0.7f}));
    return b.build("Rocket_ShuttleBooster");
}

Mesh moonLander() {
    MeshBuilder b;
    b.add(MeshShapes::box({1.0f, 0.7f, 1.0f}), at({}));
    b.add(MeshShapes::sphere(0.45f), at({0.0f, 0.0f, 0.7f}));
    b.addSubMesh(MeshShapes::cylinder(0.04f, 1.1f),
                 MeshPlacement{{0.55f, -0.5f, 0.55f}, Quaternion::Euler(0.0f, 0.0f, 25.0f), Vector3::One()});
    b.add(MeshShapes::cylinder(0.04f, 1.1f),
          MeshPlacement{{-0.55f, -0.5f, 0.55f}, Quaternion::Euler(0.0f, 0.0f, -25.0f), Vector3::One()});
    b.add(MeshShapes::cylinder(0.04f, 1.1f),
          MeshPlacement{{0.55f, -0.5f, -0.55f}, Quaternion::Euler(0.0f, 0.0f, 25.0f), Vector3::One()});
    b.add(MeshShapes::cylinder(0.04f, 1.1f),
          MeshPlacement{{-0.55f, -0.5f, -0.55f}, Quaternion::Euler(0.0f, 0.0f, -25.0f), Vector3::One()});
    return b.build("Rocket_MoonLander");
}

// A thick disc with a raised rim, round enough to stay smooth when seen large, so a spinning coin glints.
Mesh coin() {
    MeshBuilder b;
    b.add(MeshShapes::cylinder(0.95f, 0.16f, 48));
    b.add(MeshShapes::torus(0.95f, 0.1f, 48, 10));
    return b.build("Coin");
}

// Eight facets above and below: a cut gem whose faces take the light one after the other as it turns.
Mesh crystal() {
    MeshBuilder b;
    // Cones are centred on their middle: each is lifted so the two bases meet at the gem's girdle.
    b.add(MeshShapes::cone(0.65f, 1.0f, 8), at({0.0f, 0.5f, 0.0f}));
    b.add(MeshShapes::cone(0.65f, 0.7f, 8),
          MeshPlacement{{0.0f, -0.35f, 0.0f}, Quaternion::Euler(180.0f, 0.0f, 0.0f)});
    return b.build("Crystal");
}

} // namespace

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

} // namespace orbit
