// Attractors: the inverse-square pull between every pair of enabled attractors, received by both sides,
// and the application-wide list kept in the order of enabling.

#include "physics/Attractor.h"

#include "PhysicsFixture.h"

#include <gmock/gmock.h>

namespace orbit::test {
namespace {

using ::testing::ElementsAre;

// Places bodies with attractors in a physics scene, runs fixed steps and works the force back from
// the change in velocity. The expected pull is 667.4 times both masses divided by the squared
// distance, along the line between the two. Which pairs act is decided by a static list that
// attractors join when enabled and leave when disabled. That list is shared by the whole process,
// so the last test checks that a destroyed engine leaves nothing in it for the next.
class AttractorTest : public PhysicsTest {
protected:
    // The body has to exist before its reference can be stored in the attractor, and it must be
    // stored before the first step, when the pull is worked out.
    Attractor& attractor(const std::string& name, Vector3 where, float mass) {
        GameObject& created = object(name, where);
        Rigidbody& rb = body(created, mass);
        auto& added = created.addComponent<Attractor>();
        added.rb = rb.ref<Rigidbody>();
        return added;
    }

    /// The force the body received over the last step, from its change of velocity (N).
    static Vector3 forceOn(const Attractor& a, Vector3 velocityBefore) {
        const Rigidbody& rb = *a.rb;
        // Force is mass times change of velocity over time. This holds for exactly one step, so
        // velocityBefore must be taken directly before it.
        return (rb.velocity() - velocityBefore) * (rb.mass / kStep);
    }
};

struct PairCase {
    const char* name;
    float massA;
    float massB;
    float distance;
    float force; ///< what each side receives (N)
};

// The test framework finds this by argument-dependent lookup and prints the case's name instead of
// its raw bytes.
void PrintTo(const PairCase& c, std::ostream* out) {
    *out << c.name;
}

class AttractorPairTest : public AttractorTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(AttractorPairTest, EachSideIsPulledTowardsTheOther) {
    const PairCase& c = GetParam();
    Attractor& a = attractor("A", {0, 0, 0}, c.massA);
    Attractor& b = attractor("B", {c.distance, 0, 0}, c.massB);
    // A single step from rest, so the velocity before it is zero and the distance is still the one
    // in the case.
    steps(1);
    const Vector3 onA = forceOn(a, Vector3::Zero());
    const Vector3 onB = forceOn(b, Vector3::Zero());
    EXPECT_NEAR(onA.x, c.force, c.force * 1e-4f);
    EXPECT_NEAR(onB.x, -c.force, c.force * 1e-4f);
    EXPECT_NEAR(onA.y, 0.0f, 1e-4f);
}

// Worked out by hand: 667.4 * 1 * 1 / 1 = 667.4, and 667.4 * 2 * 3 / 10² = 40.044. Unequal masses
// in the second case show that both sides still receive the same force.
INSTANTIATE_TEST_SUITE_P(Pairs, AttractorPairTest,
                         ::testing::Values(PairCase{"UnitMassesOneApart", 1, 1, 1, 667.4f},
                                           PairCase{"TwoAndThreeTenApart", 2, 3, 10, 40.044f}),
                         [](const auto& each) { return std::string(each.param.name); });

// Two bodies on one point have distance zero, which would divide by zero and spread NaN or
// infinity into the velocities, so that pair must be skipped. The lone attractor 50 away still
// pulls with 667.4 / 2500, about 0.27 N, hence a small bound instead of exact zero.
TEST_F(AttractorTest, ALoneAttractorAndTwoOnOnePointFeelNothing) {
    Attractor& lone = attractor("Lone", {50, 0, 0}, 1);
    steps(2);
    EXPECT_EQ(lone.rb->velocity(), Vector3::Zero());

    Attractor& a = attractor("A", {0, 0, 0}, 1);
    Attractor& b = attractor("B", {0, 0, 0}, 1);
    steps(1);
    for (const Attractor* each : {&a, &b}) {
        const Vector3 v = each->rb->velocity();
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        EXPECT_LT(v.magnitude(), 0.01f) << "only the far lone attractor pulls";
    }
}

// With unit masses 10 apart each pull is 667.4 / 100 = 6.674 N. B lies on the x axis and C on the
// y axis, so the component of the force on A tells which of them is pulling.
TEST_F(AttractorTest, ADisabledAttractorLeavesTheListAndReturnsAtItsEnd) {
    Attractor& a = attractor("A", {0, 0, 0}, 1);
    Attractor& b = attractor("B", {10, 0, 0}, 1);
    Attractor& c = attractor("C", {0, 10, 0}, 1);
    EXPECT_THAT(Attractor::Attractors, ElementsAre(&a, &b, &c));

    b.setEnabled(false);
    EXPECT_THAT(Attractor::Attractors, ElementsAre(&a, &c));
    steps(1);
    EXPECT_EQ(b.rb->velocity(), Vector3::Zero()) << "nobody pulls a disabled attractor";
    EXPECT_NEAR(forceOn(a, Vector3::Zero()).x, 0.0f, 1e-4f) << "and it pulls nobody";
    EXPECT_NEAR(forceOn(a, Vector3::Zero()).y, 6.674f, 1e-3f);

    b.setEnabled(true);
    // Enabling appends, so B comes back behind C instead of taking its old place.
    EXPECT_THAT(Attractor::Attractors, ElementsAre(&a, &c, &b));
    // A is already moving from the earlier step, so its velocity is taken here and only the new
    // step's change is measured. It has also shifted slightly, which the wider tolerance below
    // allows for.
    const Vector3 before = a.rb->velocity();
    steps(1);
    EXPECT_NEAR(forceOn(a, before).x, 6.674f, 1e-2f);
}

TEST(AttractorListTest, AnEngineTornDownLeavesNoAttractorBehind) {
    {
        // The inner scope destroys the engine before the list is checked. Since OnDisable does not
        // run then, removal must also happen when the attractor itself is destroyed, or the list
        // would keep a pointer to a dead object.
        EngineFixture other; // its teardown runs no OnDisable
        GameObject& created = other.scene().createObject("Lone");
        created.addComponent<Rigidbody>();
        created.addComponent<Attractor>();
        other.frames(1);
        ASSERT_EQ(Attractor::Attractors.size(), 1u);
    }
    EXPECT_TRUE(Attractor::Attractors.empty());
}

} // namespace
} // namespace orbit::test
