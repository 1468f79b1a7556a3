// Ray casts: closest hit, layer masks (a missing layer's mask hits nothing), triggers only when asked,
// any direction length, and rays against the parts of a body.

#include "PhysicsFixture.h"
#include "platform/physics/LayerMask.h"

#include <cmath>
#include <limits>

namespace orbit::test {
namespace {

// Casts rays into small worlds of colliders built in code and checks which object they report, at
// what distance and with what normal. Each fixture places its boxes in SetUp and runs one fixed
// step, since a query sees the world as the last step left it; a test that moves or adds a shape
// steps again before casting. Destroying an object or switching its collider off or on shows in
// the next cast without a step. Boxes are placed by their centre, so one that is 1 deep at z = 10
// is met at 9.5. The parameterised tests run one body of checks over a table of rays and another
// over a table of scaled shapes.
class RaycastTest : public PhysicsTest {
protected:
    // Along +Z from the origin: a trigger at z = 5, a wall on Default at z = 10, a wall on Ground at z = 20,
    // and a body on Characters at z = 30 whose two parts sit at z = 30 (Default) and z = 32 (Ground).
    void SetUp() override {
        box("Trigger", {0, 0, 5}, {2, 2, 1}, true);
        box("Near", {0, 0, 10}, {2, 2, 1});
        GameObject& far = box("Far", {0, 0, 20}, {2, 2, 1});
        far.setLayer(engine().settings().layerByName("Ground"));
        GameObject& carrier = object("Carrier", {0, 0, 30});
        carrier.setLayer(engine().settings().layerByName("Characters"));
        // The parts below are children with no body of their own, so a hit on either one reports
        // this body as its rigidbody.
        body(carrier);
        // Positions are world positions even under a parent: Back, given z = 32 below a carrier at
        // z = 30, is met at 31.5.
        box("Front", {0, 0, 30}, {2, 2, 1}, false, &carrier);
        GameObject& back = box("Back", {0, 0, 32}, {2, 2, 1}, false, &carrier);
        back.setLayer(engine().settings().layerByName("Ground"));
        steps(1); // shapes set after the components were added reach the world at the step
    }

    std::uint32_t mask(std::initializer_list<std::string_view> names) {
        return LayerMaskOf(engine().settings(), names);
    }
};

// One ray from the origin through the world of RaycastTest, with the hit it must give. The
// distances follow from the front faces at z = 4.5 (Trigger), 9.5 (Near) and 19.5 (Far).
struct RayCase {
    const char* name;
    Vector3 direction;
    float maxDistance;
    // Empty stands for kAllLayers, not for a mask without bits, so a case that wants to hit
    // nothing has to name a layer that does not exist.
    std::vector<std::string_view> layers; ///< empty: every layer
    bool triggers;
    const char* expected; ///< the object hit, or nullptr for no hit
    // Read only when expected is set; the cases without a hit carry 0 here.
    float distance;       ///< expected distance when hit
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in a
// failure instead of the struct's raw bytes.
void PrintTo(const RayCase& c, std::ostream* out) {
    *out << c.name;
}

// Adds the parameter to the fixture, so SetUp builds a fresh world for each ray.
class RaycastCaseTest : public RaycastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastCaseTest, FindsTheClosestAllowedCollider) {
    const RayCase& c = GetParam();
    std::uint32_t layerMask = kAllLayers;
    if (!c.layers.empty()) {
        // Starts from no layers and adds one name at a time, so an unknown name contributes no
        // bits: NoSuchLayer alone leaves a mask that hits nothing, while NoSuchLayer with Ground
        // still finds Far.
        layerMask = kNoLayers;
        for (std::string_view layer : c.layers) {
            layerMask |= mask({layer});
        }
    }
    RaycastHit hit;
    const bool found = world().raycast({0, 0, 0}, c.direction, c.maxDistance, hit, layerMask, c.triggers);

    // A miss must also leave the hit without a collider, so a caller can't mistake it for a
    // result.
    if (c.expected == nullptr) {
        EXPECT_FALSE(found);
        EXPECT_EQ(hit.collider, nullptr);
        return;
    }
    ASSERT_TRUE(found);
    // An assertion rather than an expectation, because the next line dereferences the collider.
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The ray starts at z = 0 and runs along +Z, so the hit point's z equals the distance. The
    // normal points back at the ray, hence -1.
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
}

const float kInfinity = std::numeric_limits<float>::infinity();

// Near's face at 9.5 explains most rows: length 9 falls short of it, and a direction of length 25
// still gives 9.5 because distance is measured in world units, not in multiples of the direction.
// With the Ground mask the ray passes Near and meets Far at 20 - 0.5 = 19.5. A zero or NaN
// direction and a zero length count as misses even with triggers asked for. The last argument
// turns each case's name into the test's name, so names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rays, RaycastCaseTest,
    ::testing::Values(
        RayCase{"ClosestSolidSkipsTrigger", {0, 0, 1}, 100, {}, false, "Near", 9.5f},
        RayCase{"TriggerWhenAsked", {0, 0, 1}, 100, {}, true, "Trigger", 4.5f},
        RayCase{"LongDirectionIsNormalised", {0, 0, 25}, 100, {}, false, "Near", 9.5f},
        RayCase{"InfiniteLength", {0, 0, 1}, kInfinity, {}, false, "Near", 9.5f},
        RayCase{"TooShort", {0, 0, 1}, 9.0f, {}, false, nullptr, 0},
        RayCase{"LayerBehind", {0, 0, 1}, 100, {"Ground"}, false, "Far", 19.5f},
        RayCase{"MissingLayerHitsNothing", {0, 0, 1}, 100, {"NoSuchLayer"}, true, nullptr, 0},
        RayCase{"MissingLayerAddsNothing", {0, 0, 1}, 100, {"NoSuchLayer", "Ground"}, false, "Far", 19.5f},
        // A collider answers to its own object's layer, not to its body's.
        RayCase{"BodysLayerIsNotItsParts", {0, 0, 1}, 100, {"Characters"}, false, nullptr, 0},
        RayCase{"ZeroDirection", {0, 0, 0}, 100, {}, true, nullptr, 0},
        RayCase{"NoLengthAtAll", {0, 0, 1}, 0, {}, true, nullptr, 0},
        RayCase{"NaNDirection", {std::nanf(""), 0, 1}, 100, {}, true, nullptr, 0}),
    [](const ::testing::TestParamInfo<RayCase>& param) { return std::string(param.param.name); });

// Starting at z = 25, past Far's rear face at 20.5, leaves only the carrier's parts ahead. The
// Ground mask skips Front, so Back's face at 31.5 is met after 6.5; without a mask Front is
// nearer, at 29.5.
TEST_F(RaycastTest, HitOnABodyPartNamesThePartAndTheBody) {
    RaycastHit hit;
    // From beyond the walls, aimed at the body only: the rear part is on Ground, the front one on Default.
    ASSERT_TRUE(world().raycast({0, 0, 25}, {0, 0, 1}, 100, hit, mask({"Ground"})));
    EXPECT_EQ(hit.collider->gameObject().name(), "Back");
    ASSERT_NE(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.rigidbody->gameObject().name(), "Carrier");
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);

    ASSERT_TRUE(world().raycast({0, 0, 25}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Front");
}

// Unlike a plain raycast, the pick needs no flag to see triggers: it returns the one at 4.5 ahead
// of the solid wall at 9.5. Nothing stands on the -Z side, so that pick gives null.
TEST_F(RaycastTest, PickSeesTriggersAndSolids) {
    Collider* picked = world().pickCollider({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->gameObject().name(), "Trigger");
    EXPECT_EQ(world().pickCollider({0, 0, 0}, {0, 0, -1}, 100), nullptr);
}

// As on the track: a trigger sphere over a floor tile with a wall beside it. A ray that starts inside the
// trigger meets what lies behind it, whatever way it leaves the sphere.
TEST_F(PhysicsTest, RayStartingInsideATriggerMeetsWhatIsBehindIt) {
    // The floor's top lies at y = 0 and the wall's near face at x = 5.5. From the coin's centre at
    // y = 1 the floor is therefore 1 away and the wall 5.5.
    box("Floor", {0, -0.5f, 100}, {20, 1, 30});
    box("Wall", {6, 1.5f, 90}, {1, 3, 2.5f});
    sphere("Coin", {0, 1, 90}, 1.0f, true);
    steps(1);
    struct Case {
        Vector3 direction;
        float distance;
    };
    // The slanted ray has direction length sqrt(1.01) = 1.004988, which stretches the 5.5 to the
    // wall by that factor. It has dropped only 0.55 by then, to y = 0.45, so it meets the wall
    // before the floor.
    for (const Case& c :
         {Case{{0, -1, 0}, 1.0f}, Case{{1, 0, 0}, 5.5f}, Case{{1, -0.1f, 0}, 5.5f * 1.004988f}}) {
        RaycastHit hit;
        ASSERT_TRUE(world().raycast({0, 1, 90}, c.direction, 50, hit));
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
}

TEST_F(RaycastTest, StaticColliderMovedByCodeIsFoundThereAfterTheNextStep) {
    GameObject* near = scene().findObject("Near");
    ASSERT_NE(near, nullptr);
    // Moves the front face from 9.5 to 6.5, but the first cast below must still report 9.5 and
    // only the cast after the step 6.5.
    near->transform().setPosition({0, 0, 7});
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f); // queries see the last step's world

    steps(1);
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
}

TEST_F(RaycastTest, RemovedColliderIsNoLongerHit) {
    GameObject* near = scene().findObject("Near");
    ASSERT_NE(near, nullptr);
    // No step follows: the removed wall must be gone from the very next query, which then reaches
    // Far.
    scene().destroyNow(*near);
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Far");
}

// An aiming plane on a query-only layer (the shipped settings' AimPlane) beside a twin wall on Default at
// the same distance behind the ray's start: rays meet both alike, but the plane meets no body.
class QueryOnlyTest : public PhysicsTest {
protected:
    // The plane's near face is at z = 9.5 and the twin's at z = -9.5, mirror images about the
    // origin. Behind, met at 29.5, shows when a ray or a body has passed through the plane.
    void SetUp() override {
        GameObject& plane = object("Plane", {0, 0, 10});
        plane.setLayer(engine().settings().layerByName("AimPlane"));
        plane.addComponent<BoxCollider>().setSize({20, 20, 1});
        box("Twin", {0, 0, -10}, {20, 20, 1});
        box("Behind", {0, 0, 30}, {20, 20, 1});
        steps(1);
    }

    std::uint32_t mask(std::initializer_list<std::string_view> names) {
        return LayerMaskOf(engine().settings(), names);
    }
};

TEST_F(QueryOnlyTest, RaysAndPressesMeetItAsTheyMeetAnyCollider) {
    RaycastHit plane;
    RaycastHit twin;
    // The two rays differ only in the sign of z, so both travel 9.5 * sqrt(1.01), about 9.547, and
    // end at x = 0.95. The results are compared for exact equality, not within a tolerance, so a
    // separate path for query-only shapes may not round differently.
    ASSERT_TRUE(world().raycast({0, 1, 0}, {0.1f, 0, 1}, 100, plane));
    ASSERT_TRUE(world().raycast({0, 1, 0}, {0.1f, 0, -1}, 100, twin));
    EXPECT_EQ(plane.collider->gameObject().name(), "Plane");
    EXPECT_EQ(twin.collider->gameObject().name(), "Twin");
    EXPECT_EQ(plane.distance, twin.distance);
    EXPECT_EQ(plane.normal.z, -twin.normal.z);
    EXPECT_EQ(plane.point.x, twin.point.x);
    EXPECT_EQ(plane.rigidbody, nullptr);

    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, plane, mask({"AimPlane"})));
    EXPECT_EQ(plane.collider->gameObject().name(), "Plane");
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, plane, mask({"Default"})));
    EXPECT_EQ(plane.collider->gameObject().name(), "Behind") << "a mask without its layer passes through";
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 1}, 9, plane)) << "too short to reach it";
    // Its face at z = 4.5 lies before the plane's at 9.5. A query-only collider must not take
    // precedence over a nearer ordinary one.
    box("Front", {0, 0, 5}, {2, 2, 1});
    steps(1);
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, plane));
    EXPECT_EQ(plane.collider->gameObject().name(), "Front") << "the closest hit still wins";

    // Starts at x = 5 to pass beside Front, which spans x from -1 to 1, while the plane reaches
    // out to x = 10.
    Collider* picked = world().pickCollider({5, 0, 0}, {0, 0, 1}, 100);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->gameObject().name(), "Plane");
}

TEST_F(QueryOnlyTest, ItFollowsItsTransformAndIsGoneOnceRemoved) {
    GameObject* plane = scene().findObject("Plane");
    ASSERT_NE(plane, nullptr);
    // Two moves in a row show that the plane is found at its new place each time, at 14.5 and then
    // 19.5, both still in front of Behind at 29.5.
    for (const float z : {15.0f, 20.0f}) {
        plane->transform().setPosition({0, 0, z});
        steps(1);
        RaycastHit hit;
        ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
        EXPECT_EQ(hit.collider->gameObject().name(), "Plane");
        EXPECT_NEAR(hit.distance, z - 0.5f, 1e-4f);
    }
    // Disabling, enabling and destroying are each checked without a step in between, so all three
    // must reach the query world at once, unlike a move. Once enabled again the plane is back at z
    // = 20, ahead of Behind.
    plane->getComponent<BoxCollider>()->setEnabled(false);
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Behind");
    plane->getComponent<BoxCollider>()->setEnabled(true);
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Plane") << "enabled again, it is hit again";
    scene().destroyNow(*plane);
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Behind");
}

// The ball moves 10 * 0.02 = 0.2 per step, far less than the plane's thickness of 1, so it can't
// skip over the plane between two steps and must really overlap it.
TEST_F(QueryOnlyTest, ABodyFliesThroughItAndNeitherSideHearsOfIt) {
    GameObject& ball = sphere("Ball", {0, 0, 5}, 0.5f);
    Rigidbody& rb = body(ball);
    rb.setVelocity({0, 0, 10});
    ContactRecorder& events = recorder(ball);
    // A trigger carried by the ball covers the other kind of event: neither a solid shape nor a
    // trigger may report the plane.
    GameObject& ring = sphere("Ring", {0, 0, 5}, 2.0f, true, &ball);
    ContactRecorder& ringEvents = recorder(ring);
    // 150 steps are 3 s. With no gravity or drag the ball's centre needs 24 units, or 2.4 s, to go
    // from z = 5 to z = 29, where it touches the wall's face at 29.5, which leaves time for the
    // one collision counted below.
    steps(150);
    EXPECT_GT(ball.transform().position().z, 15.0f) << "went through the plane, stopped by the wall behind";
    for (const ContactRecorder* recorded : {&events, &ringEvents}) {
        for (const ContactRecorder::Entry& entry : recorded->entries) {
            EXPECT_NE(entry.other, "Plane") << entry.kind;
        }
    }
    EXPECT_EQ(events.count("CollisionEnter"), 1) << "the wall behind still stops it";
}

} // namespace
} // namespace orbit::test

namespace orbit::test {
namespace {

// How an object's scale and a collider's own values shape what a ray meets: a ray along -X from x = 10
// at a collider on an object at the origin, scaled by `scale`.
struct ShapeCase {
    const char* name;
    // A plain function pointer, so a case's lambda may capture nothing; it adds the collider and
    // sets its values on the object it is given.
    void (*add)(GameObject& object);
    Vector3 scale;
    Vector3 from;   ///< where the ray starts; it runs towards the origin
    float expected; ///< distance to the surface, or a negative value for a miss
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

class ShapeScaleTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

// The scale is set before the collider is added and stepped into the world. The direction is the
// start point negated, so it is 10 long, yet the expected distances are in world units.
TEST_P(ShapeScaleTest, RayMeetsTheScaledSurface) {
    const ShapeCase& c = GetParam();
    GameObject& target = object("Target", {0, 0, 0});
    target.transform().setLocalScale(c.scale);
    c.add(target);
    steps(1);

    RaycastHit hit;
    const bool found = world().raycast(c.from, Vector3::Zero() - c.from, 100, hit);
    if (c.expected < 0) {
        EXPECT_FALSE(found);
    } else {
        ASSERT_TRUE(found);
        EXPECT_NEAR(hit.distance, c.expected, 2e-3f);
    }
}

// Each distance is 10 minus the surface's scaled reach along the ray. The sphere takes its largest
// axis scale, 4, even though the ray runs along x where the scale is 1, giving 10 - 1 * 4 = 6.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeScaleTest,
    ::testing::Values(ShapeCase{"BoxScaledAlongTheRay",
                                [](GameObject& o) {
                                    // Half of 2, times 3, reaches x = 3, so the ray stops after 7.
                                    o.addComponent<BoxCollider>().setSize({2, 2, 2});
                                },
                                {3, 1, 1},
                                {10, 0, 0},
                                7.0f},
                      ShapeCase{"BoxCentreIsScaledToo",
                                [](GameObject& o) {
                                    auto& box = o.addComponent<BoxCollider>();
                                    // The offset is scaled with the box: the centre lands at x = 2
                                    // and the scaled half size adds 1, so the face is at 3. An
                                    // unscaled offset would give 8.
                                    box.setCenter({1, 0, 0});
                                },
                                {2, 2, 2},
                                {10, 0, 0},
                                7.0f},
                      ShapeCase{"NegativeScaleActsAsPositive",
                                [](GameObject& o) {
                                    // The size counts by its magnitude: half of 2 times |-2|
                                    // reaches x = 2.
                                    o.addComponent<BoxCollider>().setSize({2, 2, 2});
                                },
                                {-2, 1, 1},
                                {10, 0, 0},
                                8.0f},
                      ShapeCase{"SphereTakesTheLargestAxis",
                                [](GameObject& o) { o.addComponent<SphereCollider>().setRadius(1); },
                                {1, 4, 1},
                                {10, 0, 0},
                                6.0f},
                      ShapeCase{"CapsuleLengthAlongItsAxis",
                                [](GameObject& o) {
                                    auto& capsule = o.addComponent<CapsuleCollider>();
                                    // Direction 0 lays the capsule along x, where the height of 4
                                    // doubles to 8 and its tip reaches x = 4.
                                    capsule.setDirection(0);
                                    capsule.setHeight(4);
                                },
                                {2, 1, 1},
                                {10, 0, 0},
                                6.0f},
                      ShapeCase{"CapsuleRadiusAcrossItsAxis",
                                [](GameObject& o) {
                                    auto& capsule = o.addComponent<CapsuleCollider>();
                                    // Direction 1 stands it along y, so the ray meets its side:
                                    // the radius of 0.5 grows by the x scale to 1.5.
                                    capsule.setDirection(1);
                                    capsule.setHeight(4);
                                },
                                {3, 1, 1},
                                {10, 0, 0},
                                8.5f},
                      ShapeCase{"ShortCapsuleIsASphere",
                                [](GameObject& o) {
                                    auto& capsule = o.addComponent<CapsuleCollider>();
                                    capsule.setDirection(1);
                                    // A height below twice the radius is raised to it: the top is
                                    // at 0.5, not at 0.1, so the ray from y = 10 travels 9.5.
                                    capsule.setHeight(0.2f);
                                },
                                {1, 1, 1},
                                {0, 10, 0},
                                9.5f},
                      ShapeCase{"FlatBoxStillStopsRays",
                                [](GameObject& o) {
                                    // Zero thickness must not make the box vanish; the ray meets
                                    // it at y = 0, the full 10 away.
                                    o.addComponent<BoxCollider>().setSize({4, 0, 4});
                                },
                                {1, 1, 1},
                                {0, 10, 0},
                                10.0f}),
    [](const ::testing::TestParamInfo<ShapeCase>& param) { return std::string(param.param.name); });

} // namespace
} // namespace orbit::test
