// Gravity areas: the highest priority decides whatever the order of entry, a body listed twice stays
// under an area until its last collider leaves, point areas pull towards their point, and bodies turn
// upright at step × 3 of the way per step.

#include "PhysicsFixture.h"
#include "physics/GravityAreaCenter.h"
#include "physics/GravityAreaPoint.h"
#include "physics/GravityBody.h"
#include "platform/scene/FieldJson.h"
#include "platform/scene/SceneLoader.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace orbit::test {
namespace {

class GravityAreaTest : public PhysicsTest {
protected:
    /// A point area filling a 6 m box at `where`, pulling towards `center`.
    GravityAreaPoint& pointArea(const std::string& name, Vector3 where, int priority, Vector3 center) {
        GameObject& area = box(name, where, {6, 6, 6}, true);
        auto& gravity = area.addComponent<GravityAreaPoint>();
        set(gravity, "_priority", priority);
        set(gravity, "_center", nlohmann::json::array({center.x, center.y, center.z}));
        return gravity;
    }

    /// A 0.5 m ball that follows the areas and not the world's gravity.
    GravityBody& ball(const std::string& name, Vector3 where) {
        GameObject& created = sphere(name, where, 0.25f);
        body(created);
        return created.addComponent<GravityBody>();
    }

    void set(Behaviour& component, std::string_view field, const nlohmann::json& value) {
        const Status status = setFieldFromJson(engine(), component, field, value);
        ASSERT_TRUE(status) << status.error();
    }
};

struct PriorityCase {
    const char* name;
    int first;  ///< priority of the area the body enters first
    int second; ///< priority of the area it enters next
    bool secondWins;
};

void PrintTo(const PriorityCase& c, std::ostream* out) {
    *out << c.name;
}

class PriorityTest : public GravityAreaTest, public ::testing::WithParamInterface<PriorityCase> {};

TEST_P(PriorityTest, TheHighestPriorityDecides) {
    const PriorityCase& c = GetParam();
    // The areas overlap between x = -1 and 1; the first pulls up, the second down.
    pointArea("First", {-2, 0, 0}, c.first, {0, 100, 0});
    pointArea("Second", {2, 0, 0}, c.second, {0, -100, 0});
    GravityBody& body = ball("Body", {-4, 0, 0});
    steps(1);
    ASSERT_NEAR(body.GravityDirection().y, 1.0f, 1e-3f) << "inside the first area only";
    body.transform().setPosition({0, 0, 0});
    steps(1);
    EXPECT_NEAR(body.GravityDirection().y, c.secondWins ? -1.0f : 1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Areas, PriorityTest,
                         ::testing::Values(PriorityCase{"HigherEntersLast", 1, 3, true},
                                           PriorityCase{"HigherEntersFirst", 3, 1, false},
                                           PriorityCase{"NegativeAgainstZero", -1, 0, true},
                                           PriorityCase{"ZeroAgainstNegative", 0, -1, false}),
                         [](const auto& each) { return std::string(each.param.name); });

TEST_F(GravityAreaTest, FallsTowardsTheAreaCentreAtSixteenPerSecondSquared) {
    GameObject& planet = sphere("Planet", {0, -10, 0}, 20.0f, true);
    planet.addComponent<GravityAreaCenter>();
    GravityBody& body = ball("Body", {0, 0, 0});
    steps(1); // enters
    const Vector3 before = body.getComponent<Rigidbody>()->velocity();
    steps(10);
    const Vector3 gained = body.getComponent<Rigidbody>()->velocity() - before;
    EXPECT_NEAR(gained.y, -16.0f * 10 * kStep, 1e-3f);
    EXPECT_NEAR(gained.x, 0.0f, 1e-4f);
}

TEST_F(GravityAreaTest, APointAreaPullsTowardsItsPointNotItsObject) {
    pointArea("Field", {0, 0, 0}, 0, {20, 0, 0});
    GravityBody& body = ball("Body", {0, 0, 0});
    steps(1);
    const Vector3 down = body.GravityDirection();
    EXPECT_NEAR(down.x, 1.0f, 1e-4f);
    EXPECT_NEAR(down.magnitude(), 1.0f, 1e-4f);
}

TEST_F(GravityAreaTest, ABodyOnTheCentreOrOutsideEveryAreaNeitherFallsNorTurns) {
    pointArea("Field", {0, 0, 0}, 0, {0, 0, 0});
    GravityBody& onCentre = ball("OnCentre", {0, 0, 0});
    GravityBody& outside = ball("Outside", {20, 0, 0});
    const Quaternion tilt = Quaternion::Euler(30, 0, 0);
    onCentre.transform().setRotation(tilt);
    outside.transform().setRotation(tilt);
    steps(5);
    for (GravityBody* body : {&onCentre, &outside}) {
        EXPECT_EQ(body->GravityDirection(), Vector3::Zero()) << body->gameObject().name();
        EXPECT_EQ(body->getComponent<Rigidbody>()->velocity(), Vector3::Zero()) << body->gameObject().name();
        EXPECT_LT(Quaternion::Angle(body->transform().rotation(), tilt), 1e-3f) << body->gameObject().name();
    }
}

TEST_F(GravityAreaTest, ABodyListedTwiceStaysUnderTheAreaUntilBothCollidersLeave) {
    // The field pulls down; the body carries two balls, one on each side of its origin, so the right one
    // leaves the field while the left one is still inside.
    pointArea("Field", {0, 0, 0}, 0, {0, -100, 0});
    GameObject& pair = object("Pair", {0, 0, 0});
    body(pair);
    auto& left = pair.addComponent<SphereCollider>();
    left.setRadius(0.25f);
    left.setCenter({-1, 0, 0});
    auto& right = pair.addComponent<SphereCollider>();
    right.setRadius(0.25f);
    right.setCenter({1, 0, 0});
    auto& gravity = pair.addComponent<GravityBody>();
    steps(1);
    pair.transform().setPosition({-3.5f, 0, 0}); // the left ball (x = -4.5) is out, the right (-2.5) in
    steps(1);
    EXPECT_NEAR(gravity.GravityDirection().y, -1.0f, 1e-3f) << "one listing is left";
    pair.transform().setPosition({-10, 0, 0});
    steps(1);
    EXPECT_EQ(gravity.GravityDirection(), Vector3::Zero());
}

TEST_F(GravityAreaTest, AnAreaRemovedWhileTheBodyIsInsideNoLongerPulls) {
    GravityAreaPoint& gone = pointArea("Gone", {0, 0, 0}, 5, {0, 100, 0});
    pointArea("Stays", {0, 0, 0}, 0, {0, -100, 0});
    GravityBody& body = ball("Body", {0, 0, 0});
    steps(1);
    ASSERT_NEAR(body.GravityDirection().y, 1.0f, 1e-3f);
    scene().destroyNow(gone.gameObject());
    steps(1);
    EXPECT_NEAR(body.GravityDirection().y, -1.0f, 1e-3f);
}

struct TurnCase {
    const char* name;
    float step;        ///< fixed step length (s)
    float turnedShare; ///< share of the angle to upright turned by one step
};

void PrintTo(const TurnCase& c, std::ostream* out) {
    *out << c.name;
}

class TurnTest : public GravityAreaTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTest, TurnsUprightByThreeTimesTheStepPerStep) {
    const TurnCase& c = GetParam();
    engine().time().setFixedDeltaTime(c.step);
    pointArea("Field", {0, 0, 0}, 0, {0, -100, 0});
    GravityBody& body = ball("Body", {0, 0, 0});
    fixture().frames(1, c.step); // enters the area, still upright
    const Quaternion tilted = Quaternion::Euler(0, 0, 60);
    body.transform().setRotation(tilted);
    fixture().frames(1, c.step);
    const float left = Vector3::Angle(body.transform().up(), Vector3::Up());
    EXPECT_NEAR(left, 60.0f * (1.0f - c.turnedShare), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Steps, TurnTest,
                         ::testing::Values(TurnCase{"FiftiethOfASecond", 0.02f, 0.06f},
                                           TurnCase{"ThirdOfASecond", 1.0f / 3.0f, 1.0f}),
                         [](const auto& each) { return std::string(each.param.name); });

} // namespace
} // namespace orbit::test
