// The hover car's ray-cast springs (the force at each hover point for every kind of ray result, the
// "Characters" layer left out of the rays, also when the project has no such layer) and the follow
// camera (its measured height and distance, the flattened heading, moving in front of obstacles).

#include "PhysicsFixture.h"
#include "physics/HoverCarControl.h"
#include "physics/HoverFollowCam.h"
#include "platform/scene/SceneLoader.h"
#include "support/TestEngine.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace orbit::test {
namespace {

/// A car body without gravity, one hover point, and a 20 m ground slab under it whose top is at y = 0.
struct HoverRig {
    GameObject* car = nullptr;
    GameObject* point = nullptr;
    GameObject* ground = nullptr;
    HoverCarControl* control = nullptr;
    Rigidbody* body = nullptr;

    static HoverRig build(Scene& scene, Vector3 carAt, Vector3 pointLocal, int groundLayer = 0) {
        HoverRig rig;
        rig.ground = &scene.createObject("Ground");
        rig.ground->transform().setPosition({carAt.x, -0.5f, carAt.z});
        rig.ground->addComponent<BoxCollider>().setSize({20, 1, 20});
        rig.ground->setLayer(groundLayer);
        rig.car = &scene.createObject("Car");
        rig.car->transform().setPosition(carAt);
        rig.body = &rig.car->addComponent<Rigidbody>();
        rig.body->useGravity = false;
        rig.body->angularDrag = 0;
        rig.point = &scene.createObject("Point", &rig.car->transform());
        rig.point->transform().setLocalPosition(pointLocal);
        rig.control = &rig.car->addComponent<HoverCarControl>();
        rig.control->m_hoverPoints = {rig.point->ref()};
        return rig;
    }

    /// The force the car took over one step, from its change of velocity (N; the mass is 1).
    Vector3 force(float step) const { return body->velocity() * (body->mass / step); }
};

struct HoverCase {
    const char* name;
    float carHeight;    ///< of the car's origin above the ground (m)
    Vector3 pointLocal; ///< the hover point in the car's frame
    float pointRoll;    ///< the hover point turned about the car's forward axis (degrees)
    Vector3 expected;   ///< the force (N), with the default force 9 and height 2
};

void PrintTo(const HoverCase& c, std::ostream* out) {
    *out << c.name;
}

class HoverForceTest : public PhysicsTest, public ::testing::WithParamInterface<HoverCase> {};

TEST_P(HoverForceTest, PushesAtThePointByWhatTheRayFinds) {
    const HoverCase& c = GetParam();
    HoverRig rig = HoverRig::build(scene(), {0, c.carHeight, 0}, c.pointLocal);
    rig.point->transform().setLocalRotation(Quaternion::Euler(0, 0, c.pointRoll));
    steps(1);
    const Vector3 force = rig.force(kStep);
    EXPECT_NEAR(force.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(force.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(force.z, c.expected.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Rays, HoverForceTest,
    ::testing::Values(HoverCase{"TwoCentimetresUp", 0.02f, {0, 0, 0}, 0, {0, 8.91f, 0}},
                      HoverCase{"HalfTheHeight", 1.0f, {0, 0, 0}, 0, {0, 4.5f, 0}},
                      HoverCase{"OneAndAHalfUp", 1.5f, {0, 0, 0}, 0, {0, 2.25f, 0}},
                      HoverCase{"AtTheHeightLevelWithTheCar", 2.0f, {0, 0, 0}, 0, {0, -9, 0}},
                      HoverCase{"HigherLevelWithTheCar", 5.0f, {0, 0, 0}, 0, {0, -9, 0}},
                      HoverCase{"HigherAboveTheCar", 5.0f, {0, 0.5f, 0}, 0, {0, -9, 0}},
                      HoverCase{"HigherBelowTheCar", 5.0f, {0, -0.5f, 0}, 0, {0, 9, 0}},
                      HoverCase{"BelowTheCarTurned", 5.0f, {0, -0.5f, 0}, 90, {-9, 0, 0}}),
    [](const auto& each) { return std::string(each.param.name); });

TEST_F(PhysicsTest, HoverRaysSkipTheCharactersLayer) {
    HoverRig rig =
        HoverRig::build(scene(), {0, 1, 0}, {0, 0, 0}, engine().settings().layerByName("Characters"));
    steps(1);
    EXPECT_NEAR(rig.force(kStep).y, -9.0f, 1e-3f) << "the ground on Characters is not seen";
}

/// A project whose layers have no "Characters": the rays then leave out layer 31 instead.
class NoCharactersLayerTest : public ::testing::Test {
protected:
    NoCharactersLayerTest() {
        nlohmann::json settings;
        std::ifstream(std::filesystem::path(ORBIT_DATA_DIR) / "resources" / "ProjectSettings.json") >>
            settings;
        settings["layers"].erase("8");
        settings["layers"]["31"] = "Top";
        dir_.write("resources/ProjectSettings.json", settings.dump());
        dir_.write("scenes/.keep", "");
        EngineConfig config;
        config.dataDir = dir_.path();
        engine_ = makeTestEngine(std::move(config));
    }
    TempDir dir_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(NoCharactersLayerTest, RaysLeaveOutLayer31) {
    ASSERT_EQ(engine_->settings().layerByName("Characters"), -1);
    HoverRig onTop = HoverRig::build(engine_->scene(), {0, 1, 0}, {0, 0, 0}, 31);
    HoverRig onEight = HoverRig::build(engine_->scene(), {100, 1, 0}, {0, 0, 0}, 8);
    engine_->frame(0.02f);
    EXPECT_NEAR(onTop.force(0.02f).y, -9.0f, 1e-3f) << "layer 31 is left out";
    EXPECT_NEAR(onEight.force(0.02f).y, 4.5f, 1e-3f) << "layer 8 is an ordinary layer here";
}

// ---- the follow camera -----------------------------------------------------------------------------

struct CamCase {
    const char* name;
    Vector3 playerEuler; ///< the player's rotation (degrees)
    float obstacleZ;     ///< a wall across the view at this z (0: none)
    bool obstacleOnCharacters;
    Vector3 expected; ///< where the camera ends up
};

void PrintTo(const CamCase& c, std::ostream* out) {
    *out << c.name;
}

class FollowCamTest : public PhysicsTest, public ::testing::WithParamInterface<CamCase> {};

TEST_P(FollowCamTest, KeepsItsMeasuredPlaceBehindThePlayer) {
    const CamCase& c = GetParam();
    // Measured at start: 4 above the player and 5 away horizontally (3 across, 4 back).
    GameObject& player = object("Player", {0, 0, 0});
    player.setTag("Player");
    player.setLayer(engine().settings().layerByName("Characters"));
    player.addComponent<SphereCollider>().setRadius(0.5f);
    GameObject& camera = object("Camera", {3, 4, -4});
    camera.addComponent<HoverFollowCam>();
    if (c.obstacleZ != 0.0f) {
        GameObject& wall = box("Wall", {0, 0, c.obstacleZ}, {10, 20, 0.2f});
        if (c.obstacleOnCharacters) {
            wall.setLayer(engine().settings().layerByName("Characters"));
        }
    }
    steps(1); // the camera starts and measures
    player.transform().setRotation(Quaternion::Euler(c.playerEuler));
    steps(2); // the wall and the turn reach the world
    const Vector3 at = camera.transform().position();
    EXPECT_NEAR(at.x, c.expected.x, 0.02f);
    EXPECT_NEAR(at.y, c.expected.y, 0.02f);
    EXPECT_NEAR(at.z, c.expected.z, 0.02f);
    const Vector3 towardsPlayer = (player.transform().position() - at).normalized();
    EXPECT_GT(Vector3::Dot(camera.transform().forward(), towardsPlayer), 0.9999f);
}

// The view ray runs along (0, 4, -5) for 5 m: past z = -3.12 it is out of reach. The near wall's face is
// at z = -1.9.
INSTANTIATE_TEST_SUITE_P(
    Views, FollowCamTest,
    ::testing::Values(CamCase{"BehindAlongForward", {0, 0, 0}, 0, false, {0, 4, -5}},
                      CamCase{"PlayerTurnedRight", {0, 90, 0}, 0, false, {-5, 4, 0}},
                      CamCase{"PlayerNoseUpComesCloser", {-30, 0, 0}, 0, false, {0, 4, -4.330f}},
                      CamCase{"InFrontOfANearWall", {0, 0, 0}, -2, false, {0, 1.52f, -1.9f}},
                      CamCase{"AWallOutOfReachDoesNotPullIn", {0, 0, 0}, -4.5f, false, {0, 4, -5}},
                      CamCase{"ACharactersWallIsSeenThrough", {0, 0, 0}, -2, true, {0, 4, -5}}),
    [](const auto& each) { return std::string(each.param.name); });

TEST_F(PhysicsTest, FollowCamWithoutAPlayerStaysPut) {
    GameObject& camera = object("Camera", {3, 4, -4});
    camera.addComponent<HoverFollowCam>();
    steps(3);
    EXPECT_EQ(camera.transform().position(), Vector3(3, 4, -4));
}

} // namespace
} // namespace orbit::test
