// The overlap test for spheres and capsules (with each other and with boxes) must give Bullet's
// narrow-phase answer (points at distance <= 0) for every pose, in either order, and leave to Bullet
// what it cannot tell.

#include "platform/physics/detail/RoundTouch.h"

#include "platform/physics/detail/TouchTest.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <btBulletDynamicsCommon.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace orbit::physics_detail {
namespace {

// The shapes are given as factories because test parameters must be copyable and a unique_ptr is
// not. Each run builds its own pair.
struct RoundCase {
    std::string name;
    std::function<std::unique_ptr<btCollisionShape>()> first;
    std::function<std::unique_ptr<btCollisionShape>()> second;
    btTransform secondPose; ///< the first shape sits at the origin
    bool touching;
};

void PrintTo(const RoundCase& c, std::ostream* out) {
    *out << c.name;
}

std::unique_ptr<btCollisionShape> sphere(btScalar radius) {
    return std::make_unique<btSphereShape>(radius);
}

/// A capsule along z, 3.2 m long with caps of 0.7 m, as the rocket's.
std::unique_ptr<btCollisionShape> rocket() {
    // Bullet's capsule height is the distance between the cap centres, without the caps: 1.8 + 2 *
    // 0.7 = 3.2. The cap centres lie at z = ±0.9 and the tips at ±1.6.
    return std::make_unique<btCapsuleShapeZ>(0.7f, 1.8f);
}

/// A 4 x 2 x 2 m box, as a tile's trigger (much smaller, for short poses).
std::unique_ptr<btCollisionShape> box() {
    // Bullet takes half extents, so the faces lie at x = ±2, y = ±1 and z = ±1.
    return std::make_unique<btBoxShape>(btVector3(2, 1, 1));
}

btTransform at(btVector3 position, btQuaternion rotation = btQuaternion::getIdentity()) {
    return btTransform(rotation, position);
}

class RoundTouchTest : public ::testing::TestWithParam<RoundCase> {
protected:
    // Gives the reference answer. The two collision objects live just for this call and keep their
    // default transforms; the poses reach Bullet through the wrappers. The const_cast is there
    // because setCollisionShape takes a non-const pointer.
    bool bulletSays(const btCollisionShape& a, const btCollisionShape& b, const btTransform& poseB) {
        btCollisionObject objectA;
        btCollisionObject objectB;
        objectA.setCollisionShape(const_cast<btCollisionShape*>(&a));
        objectB.setCollisionShape(const_cast<btCollisionShape*>(&b));
        const btTransform origin = btTransform::getIdentity();
        const btCollisionObjectWrapper wrapA(nullptr, &a, &objectA, origin, -1, -1);
        const btCollisionObjectWrapper wrapB(nullptr, &b, &objectB, poseB, -1, -1);
        return shapesTouch(dispatcher_, info_, wrapA, wrapB);
    }

    // Has to be declared before the dispatcher, which keeps a pointer to it: members are built in
    // this order and destroyed in reverse.
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDispatcherInfo info_;
};

TEST_P(RoundTouchTest, AgreesWithBulletInEitherOrder) {
    const auto a = GetParam().first();
    const auto b = GetParam().second();
    const btTransform pose = GetParam().secondPose;
    // Checks the table against Bullet first, so that a wrong expectation in a row stops here and
    // is not blamed on roundShapesTouch.
    ASSERT_EQ(bulletSays(*a, *b, pose), GetParam().touching);
    const std::optional<bool> forward = roundShapesTouch(*a, btTransform::getIdentity(), *b, pose);
    // Each shape keeps its own pose when the arguments are swapped, so the arrangement in space is
    // the same and so must be the answer.
    const std::optional<bool> backward = roundShapesTouch(*b, pose, *a, btTransform::getIdentity());
    // An empty result means undecided, which is a failure for the poses in this table. It must be
    // ruled out before the values are dereferenced below.
    ASSERT_TRUE(forward.has_value());
    ASSERT_TRUE(backward.has_value());
    EXPECT_EQ(*forward, GetParam().touching);
    EXPECT_EQ(*backward, GetParam().touching);
}

// Turns the capsule's long axis from Z onto X.
const btQuaternion kQuarterTurnAboutY(btVector3(0, 1, 0), SIMD_HALF_PI);

// Most rows sit close to the limit. The rocket's side touches a coin at 0.7 + 1 = 1.7 and its nose
// at 1.6 + 1 = 2.6. At the cap corner the distance counts from the cap centre at z = 0.9: (1.2,
// 2.2) is 1.77 away and misses, (1.1, 1.9) is 1.49 away and touches. The box corner works alike:
// 0.75 past it on each axis is 1.30, beyond the radius of 1, while 0.5 is 0.87. Turned rockets
// prove that rotation is used: at x = 2.8 the nose reaches back to 1.2, inside the box, but an
// upright one would stop at 2.1.
INSTANTIATE_TEST_SUITE_P(
    Poses, RoundTouchTest,
    ::testing::Values(
        RoundCase{"SpheresOverlapping", [] { return sphere(1); }, [] { return sphere(0.5f); },
                  at({1.49f, 0, 0}), true},
        RoundCase{"SpheresApart", [] { return sphere(1); }, [] { return sphere(0.5f); }, at({1.51f, 0, 0}),
                  false},
        RoundCase{"SphereInsideSphere", [] { return sphere(2); }, [] { return sphere(0.5f); },
                  at({0.2f, 0.1f, 0}), true},
        RoundCase{"CoinBesideTheRocketsMiddle", rocket, [] { return sphere(1); }, at({1.69f, 0, 0.5f}), true},
        RoundCase{"CoinJustOffTheRocketsSide", rocket, [] { return sphere(1); }, at({1.71f, 0, 0.5f}), false},
        RoundCase{"CoinAtTheNoseCap", rocket, [] { return sphere(1); }, at({0, 0, 2.59f}), true},
        RoundCase{"CoinBeyondTheNoseCap", rocket, [] { return sphere(1); }, at({0, 0, 2.61f}), false},
        RoundCase{"CoinOffTheCapCorner", rocket, [] { return sphere(1); }, at({1.2f, 0, 2.2f}), false},
        RoundCase{"CoinTouchingTheCapCorner", rocket, [] { return sphere(1); }, at({1.1f, 0, 1.9f}), true},
        RoundCase{"TurnedRocketReachesSideways", [] { return sphere(1); }, rocket,
                  at({2.5f, 0, 0}, kQuarterTurnAboutY), true},
        RoundCase{"SphereOnABoxFace", [] { return box(); }, [] { return sphere(1); }, at({2.99f, 0.5f, 0}),
                  true},
        RoundCase{"SphereOffABoxFace", [] { return box(); }, [] { return sphere(1); }, at({3.01f, 0.5f, 0}),
                  false},
        RoundCase{"SphereOffABoxCorner", [] { return box(); }, [] { return sphere(1); },
                  at({2.75f, 1.75f, 1.75f}), false},
        RoundCase{"SphereAtABoxCorner", [] { return box(); }, [] { return sphere(1); },
                  at({2.5f, 1.5f, 1.5f}), true},
        RoundCase{"RocketInsideATileTrigger", [] { return box(); }, rocket, at({0.5f, 0, 0.3f}), true},
        RoundCase{"RocketNoseInATurnedTrigger", [] { return box(); }, rocket,
                  at({2.8f, 0, 0}, kQuarterTurnAboutY), true},
        RoundCase{"TurnedRocketMissesAhead", [] { return sphere(1); }, rocket,
                  at({0, 0, 1.8f}, kQuarterTurnAboutY), false}),
    [](const ::testing::TestParamInfo<RoundCase>& param) { return param.param.name; });

TEST(RoundTouchOthersTest, CasesItCannotTellAreLeftToBullet) {
    const btBoxShape cube(btVector3(1, 1, 1));
    const btCapsuleShapeZ capsule(0.5f, 1);
    const btTransform origin = btTransform::getIdentity();
    // The capsule reaches 0.5 + 0.5 = 1 m from its centre, so its lower tip is at z = 1.2, 0.2
    // above the cube's face. Overlapping boxes and capsules do get an answer in the table above;
    // this separated pair is expected to get none.
    const btTransform besideTheCube(btQuaternion::getIdentity(), btVector3(0, 0, 2.2f));
    // Even two identical cubes in one place give no value, so callers must not read an empty
    // result as "not touching".
    EXPECT_FALSE(roundShapesTouch(cube, origin, cube, origin).has_value());
    EXPECT_FALSE(roundShapesTouch(capsule, origin, capsule, origin).has_value());
    EXPECT_FALSE(roundShapesTouch(cube, origin, capsule, besideTheCube).has_value());
}

} // namespace
} // namespace orbit::physics_detail
