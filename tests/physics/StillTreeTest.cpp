// The broadphase's tree of still colliders is rebuilt as colliders arrive in it. Whatever the order they
// arrive in and whatever bounds they hold, every ray must still find the collider it crosses, and moved
// colliders must leave the tree and come back where they were put.

#include "physics/PhysicsFixture.h"

#include <limits>
#include <string>
#include <vector>

namespace orbit::test {
namespace {

// A track laid tile by tile ahead of a moving body, with some tiles dropped behind it, as a run lays it.
TEST_F(PhysicsTest, RaysFindEveryTileOfATrackLaidOneTileAfterAnother) {
    GameObject& rocket = sphere("Rocket", {0, 5, 0}, 0.5f);
    body(rocket).setVelocity({0, 0, 20});
    std::vector<GameObject*> tiles;
    for (int i = 0; i < 120; ++i) {
        tiles.push_back(&box("Tile" + std::to_string(i), {0, 0, 3.0f * static_cast<float>(i)}, {2, 1, 2}));
        if (i % 40 == 39) {
            for (int gone = i - 39; gone < i - 29; ++gone) {
                scene().destroyNow(*tiles[static_cast<std::size_t>(gone)]);
                tiles[static_cast<std::size_t>(gone)] = nullptr;
            }
        }
        steps(1);
    }
    steps(3);
    for (int i = 0; i < 120; ++i) {
        RaycastHit hit;
        const float z = 3.0f * static_cast<float>(i);
        const bool found = world().raycast({0, 10, z}, {0, -1, 0}, 20, hit);
        if (tiles[static_cast<std::size_t>(i)] == nullptr) {
            EXPECT_FALSE(found) << "tile " << i << " was removed";
        } else {
            ASSERT_TRUE(found) << "tile " << i;
            EXPECT_EQ(&hit.collider->gameObject(), tiles[static_cast<std::size_t>(i)]);
            EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
        }
    }
}

// Many still colliders, some moved after the tree was rebuilt, and among them bounds that are no numbers
// (a collider whose size is not a number): the tree is left as it is rather than rebuilt from them, and
// every ray keeps its answer.
TEST_F(PhysicsTest, StillTreeKeepsEveryColliderWhenSomeBoundsAreNotNumbers) {
    std::vector<GameObject*> walls;
    for (int i = 0; i < 60; ++i) {
        walls.push_back(&box("Wall" + std::to_string(i), {2.0f * static_cast<float>(i), 0, 10}, {1, 1, 1}));
    }
    steps(3);
    constexpr float kMax = std::numeric_limits<float>::max();
    for (const Vector3 center : {Vector3{kMax, 0, 0}, Vector3{0, -kMax, 0}, Vector3{kMax, kMax, kMax}}) {
        GameObject& broken = object("Broken", {-20, 0, 10});
        auto& collider = broken.addComponent<BoxCollider>();
        collider.setCenter(center);
        collider.setSize({kMax, 1, 1});
    }
    box("NotANumber", {-40, 0, 10}, {std::numeric_limits<float>::quiet_NaN(), 1, 1});
    GameObject& moved = *walls[7];
    moved.transform().setPosition({14, 0, 20});
    std::vector<GameObject*> late;
    for (int i = 0; i < 20; ++i) {
        late.push_back(&box("Late" + std::to_string(i), {2.0f * static_cast<float>(i), 0, 30}, {1, 1, 1}));
    }
    steps(4);
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({14, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(&hit.collider->gameObject(), &moved);
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
    ASSERT_TRUE(world().raycast({30, 0, 20}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(&hit.collider->gameObject(), late[15]);
    ASSERT_TRUE(world().raycast({100, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(&hit.collider->gameObject(), walls[50]);
}

} // namespace
} // namespace orbit::test
