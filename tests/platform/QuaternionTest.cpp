/*
 * Checks the engine's quaternions against rotation matrices worked out separately in double.
 * Angles from a shared table go through both the quaternion function and the matching matrix
 * builder, and the two results are compared by rotating a fixed set of probe vectors rather than
 * by components, since q and -q are the same rotation. Functions without a matrix counterpart,
 * such as interpolation, are checked against hand-worked cases or by undoing them. Angles are
 * passed in degrees, and a product applies its right operand first.
 */
#include "platform/Quaternion.h"

#include "MathTestHelpers.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <vector>

namespace orbit {
namespace {

using test::IsUnit;
using test::Near;
using test::SameRotation;

// An independent oracle: rotation matrices written out from the textbook formulas in double,
// acting on column vectors. Agreement with these pins down both the angle conventions and the
// order in which Euler applies its turns.
struct Mat3 {
    // Indexed as row, then column. The braces zero all nine entries, which the matrix product
    // relies on because it adds into a new Mat3.
    std::array<std::array<double, 3>, 3> m{};

    // The sums are done in double and narrowed to float at the very end, so the oracle's own
    // rounding stays well below the test tolerances.
    Vector3 operator*(const Vector3& v) const {
        return {static_cast<float>(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z),
                static_cast<float>(m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z),
                static_cast<float>(m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z)};
    }
    // (A * B) * v equals A * (B * v), so the right matrix turns the vector first. Quaternion
    // products are held to the same order.
    Mat3 operator*(const Mat3& o) const {
        Mat3 r;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                for (int k = 0; k < 3; ++k) {
                    r.m[i][j] += m[i][k] * o.m[k][j];
                }
            }
        }
        return r;
    }
    // For a pure rotation the transpose is the inverse, which gives the inverse test an expected
    // value without any division.
    Mat3 transposed() const {
        Mat3 r;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                r.m[i][j] = m[j][i];
            }
        }
        return r;
    }
};

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// A positive turn takes up towards forward and forward towards down: Rx(90) * (0, 0, 1) = (0, -s,
// c) = (0, -1, 0).
Mat3 Rx(double degrees) {
    const double c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    return {{{{1, 0, 0}, {0, c, -s}, {0, s, c}}}};
}
// The sine without the minus sign sits in the top row, so a positive turn takes forward to the
// right: Ry(90) * (0, 0, 1) = (s, 0, c) = (1, 0, 0).
Mat3 Ry(double degrees) {
    const double c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    return {{{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}}};
}
// A positive turn takes right to up: Rz(90) * (1, 0, 0) = (c, s, 0) = (0, 1, 0).
Mat3 Rz(double degrees) {
    const double c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    return {{{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}}};
}
// Read from right to left: roll about z comes first, then pitch about x, then yaw about y. Any
// other order gives a different rotation as soon as two of the angles are nonzero in general, so
// this line defines the convention under test.
Mat3 EulerMatrix(const Vector3& degrees) {
    return Ry(degrees.y) * Rx(degrees.x) * Rz(degrees.z);
}
// Rodrigues' formula: R = cos(a) I + sin(a) [k]x + (1 - cos(a)) k k^T for unit k.
Mat3 AxisAngleMatrix(double degrees, Vector3 axis) {
    // The components are widened before they are multiplied, so the squares are taken in double.
    // The axis may have any length except zero, which would divide by zero below; the zero axis is
    // tested without this helper.
    const double len = std::sqrt(double{axis.x} * axis.x + double{axis.y} * axis.y + double{axis.z} * axis.z);
    const double k[3] = {axis.x / len, axis.y / len, axis.z / len};
    const double c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    // Multiplying this matrix by v gives the cross product k x v, the part of the turn at right
    // angles to both the axis and v.
    const double cross[3][3] = {{0, -k[2], k[1]}, {k[2], 0, -k[0]}, {-k[1], k[0], 0}};
    Mat3 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r.m[i][j] = (i == j ? c : 0.0) + s * cross[i][j] + (1.0 - c) * k[i] * k[j];
        }
    }
    return r;
}

// The three axes alone determine a linear map; the two skew vectors add mixed signs and lengths
// other than one.
const std::vector<Vector3> kProbes = {
    Vector3::Right(), Vector3::Up(), Vector3::Forward(), {1, -2, 3}, {-0.3f, 0.7f, -0.2f}};

::testing::AssertionResult MatchesMatrix(const Quaternion& q, const Mat3& m, float tolerance = 2e-5f) {
    // Stops at the first probe that disagrees and names it in the failure, so the message shows
    // which direction went wrong.
    for (const Vector3& v : kProbes) {
        if (auto result = Near(q * v, m * v, tolerance); !result) {
            return ::testing::AssertionFailure()
                   << "rotating " << ::testing::PrintToString(v) << ": " << result.message();
        }
    }
    return ::testing::AssertionSuccess();
}

// Angles covering each axis alone, mixed signs, values past a full turn and both poles.
const std::vector<Vector3> kEulerTable = {
    {0, 0, 0},       {90, 0, 0},         {0, 90, 0},       {0, 0, 90},         {30, 45, 60}, {-30, 200, -75},
    {90, 30, 10},    {-90, -45, 120},    {400, -370, 725}, {12.5f, -170, 179}, {180, 0, 0},  {-180, 90, -90},
    {89.9f, 10, 20}, {-89.99f, 250, 33}, {270, 15, 300},   {45, -135, 0},
};

// Fixes the handedness with quarter turns whose results can be checked by hand. The matrices share
// these sign conventions, so a mistake made in both places would still show here.
TEST(QuaternionTest, TurnsFollowTheEngineAxes) {
    struct Case {
        Quaternion rotation;
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        {Quaternion::Euler(0, 90, 0), Vector3::Forward(), Vector3::Right()},
        {Quaternion::Euler(90, 0, 0), Vector3::Forward(), Vector3::Down()},
        {Quaternion::Euler(0, 0, 90), Vector3::Right(), Vector3::Up()},
        {Quaternion::AngleAxis(90, Vector3::Up()), Vector3::Forward(), Vector3::Right()},
        {Quaternion::AngleAxis(-90, Vector3::Up()), Vector3::Forward(), Vector3::Left()},
        {Quaternion::Identity(), Vector3{1, 2, 3}, Vector3{1, 2, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(c.rotation * c.input, c.expected)) << ::testing::PrintToString(c.rotation);
    }
}

TEST(QuaternionTest, EulerMatchesRyRxRzMatrices) {
    for (const Vector3& angles : kEulerTable) {
        const Quaternion q = Quaternion::Euler(angles);
        EXPECT_TRUE(IsUnit(q));
        EXPECT_TRUE(MatchesMatrix(q, EulerMatrix(angles))) << "Euler" << ::testing::PrintToString(angles);
        // Exact equality: the vector overload and the three-number overload must give the same
        // components, not merely close ones.
        EXPECT_EQ(q, Quaternion::Euler(angles.x, angles.y, angles.z));
    }
}

TEST(QuaternionTest, AngleAxisMatchesRodriguesMatrix) {
    struct Case {
        float degrees;
        Vector3 axis;
    };
    // The axes include several that are not unit length, such as (0, -3, 4) with length 5, so
    // AngleAxis has to normalize them itself. A full turn of 360 and a tiny turn of 0.01 degrees
    // are the edge cases.
    const Case cases[] = {
        {90, Vector3::Up()},   {-45, Vector3::Right()}, {30, {1, 1, 1}},    {170, {0, -3, 4}},
        {-250, {2, 0.5f, -1}}, {360, {1, 2, 3}},        {0.01f, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::AngleAxis(c.degrees, c.axis);
        EXPECT_TRUE(IsUnit(q));
        EXPECT_TRUE(MatchesMatrix(q, AxisAngleMatrix(c.degrees, c.axis)))
            << c.degrees << " about " << ::testing::PrintToString(c.axis);
    }
    // A zero axis gives no direction to turn about, so the result is the exact identity whatever
    // the angle.
    EXPECT_EQ(Quaternion::AngleAxis(60, Vector3::Zero()), Quaternion::Identity());
}

TEST(QuaternionTest, ProductAppliesRightOperandFirst) {
    for (std::size_t i = 0; i < kEulerTable.size(); ++i) {
        const Vector3& a = kEulerTable[i];
        // Steps through the table in a scattered order: with 16 entries, index 0 pairs with 3, 1
        // with 10 and 2 with 1. As 7 and 16 share no factor, every entry is used once as the right
        // operand, and none meets itself. A new table size can break both properties.
        const Vector3& b = kEulerTable[(i * 7 + 3) % kEulerTable.size()];
        const Quaternion product = Quaternion::Euler(a) * Quaternion::Euler(b);
        EXPECT_TRUE(MatchesMatrix(product, EulerMatrix(a) * EulerMatrix(b)))
            << ::testing::PrintToString(a) << " * " << ::testing::PrintToString(b);
    }
    // Pitch down first, then yaw: the nose points at the ground whatever the yaw.
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0) * Vector3::Forward(),
                     Vector3::Down()));
}

TEST(QuaternionTest, InverseUndoesTheRotation) {
    for (const Vector3& angles : kEulerTable) {
        const Quaternion q = Quaternion::Euler(angles);
        const Quaternion inverse = Quaternion::Inverse(q);
        EXPECT_TRUE(MatchesMatrix(inverse, EulerMatrix(angles).transposed()));
        EXPECT_TRUE(SameRotation(q * inverse, Quaternion::Identity()));
    }
    // Off unit length the conjugate alone is not the inverse; the product must still cancel.
    const Quaternion q = Quaternion::Euler(20, 40, 60);
    // Twice a unit quaternion has a squared length of 4, so its conjugate times itself gives 4
    // rather than 1. The inverse must also divide by that 4 for the product to come out as the
    // unit identity.
    const Quaternion doubled{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    const Quaternion product = Quaternion::Inverse(doubled) * doubled;
    EXPECT_TRUE(IsUnit(product, 1e-5f));
    EXPECT_TRUE(SameRotation(product, Quaternion::Identity()));
}

TEST(QuaternionTest, LookRotationAimsForwardAndKeepsUp) {
    struct Case {
        Vector3 forward;
        Vector3 up;
        Vector3 expectedForward;
        Vector3 expectedUp;
    };
    // The square root of one half, about 0.7071, is each component of a unit vector at 45 degrees.
    // For forward (0, h, h), taking the forward part out of up (0, 1, 0) leaves (0, 0.5, -0.5),
    // which normalizes to (0, h, -h).
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Up(), Vector3::Forward(), Vector3::Up()},
        {Vector3::Right(), Vector3::Up(), Vector3::Right(), Vector3::Up()},
        {Vector3::Back(), Vector3::Up(), Vector3::Back(), Vector3::Up()},
        {{0, 0, 5}, {0, 3, 0}, Vector3::Forward(), Vector3::Up()},
        // Rolled: up asked to point right.
        {Vector3::Forward(), Vector3::Right(), Vector3::Forward(), Vector3::Right()},
        // Climbing at 45 degrees: up tilts back to stay perpendicular to forward.
        {{0, 1, 1}, Vector3::Up(), {0, h, h}, {0, h, -h}},
        // Up not perpendicular to forward: keeps only the perpendicular part.
        {Vector3::Right(), {0, 1, 1}, Vector3::Right(), {0, h, h}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(IsUnit(q));
        EXPECT_TRUE(Near(q * Vector3::Forward(), c.expectedForward)) << ::testing::PrintToString(c.forward);
        EXPECT_TRUE(Near(q * Vector3::Up(), c.expectedUp)) << ::testing::PrintToString(c.forward);
    }
}

// Forward and up together fix all three degrees of freedom, so the rotation must come back whole,
// roll included, even at the poles where forward points straight up or down.
TEST(QuaternionTest, LookRotationRebuildsAnyRotationFromItsAxes) {
    for (const Vector3& angles : kEulerTable) {
        const Quaternion q = Quaternion::Euler(angles);
        EXPECT_TRUE(SameRotation(Quaternion::LookRotation(q * Vector3::Forward(), q * Vector3::Up()), q))
            << ::testing::PrintToString(angles);
    }
}

TEST(QuaternionTest, LookRotationDegenerateInputs) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    // With forward along up, the up vector says nothing about roll. The test therefore asks for
    // the right forward and an up at right angles to it, and leaves the choice of roll open.
    for (const Vector3& forward : {Vector3::Up(), Vector3::Down(), Vector3{0, 2, 0}}) {
        const Quaternion q = Quaternion::LookRotation(forward, Vector3::Up());
        EXPECT_TRUE(IsUnit(q));
        EXPECT_TRUE(Near(q * Vector3::Forward(), forward.normalized())) << ::testing::PrintToString(forward);
        EXPECT_NEAR(Vector3::Dot(q * Vector3::Up(), forward), 0.0f, 1e-5f);
    }
}

TEST(QuaternionTest, FromToRotationTakesTheShortestTurn) {
    struct Case {
        Vector3 from;
        Vector3 to;
    };
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right()},
        {{2, 0, 0}, {0, 3, 0}},
        {{1, 2, 3}, {-2, 0.5f, 1}},
        {{1, 2, 3}, {2, 4, 6}},
        // Opposite and nearly opposite: the axis must be found some other way.
        {Vector3::Forward(), Vector3::Back()},
        {Vector3::Right(), Vector3::Left()},
        {Vector3::Up(), Vector3::Down()},
        {{1, 2, 3}, {-1, -2, -3}},
        {Vector3::Forward(), {1e-4f, 0, -1}},
    };
    // The inputs are normalized before comparing because a rotation keeps length: (2, 0, 0) can be
    // turned onto the direction of (0, 3, 0) but not onto its length.
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(IsUnit(q));
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized()))
            << ::testing::PrintToString(c.from) << " -> " << ::testing::PrintToString(c.to);
        // Aiming correctly is not enough, since an extra twist about the target direction would
        // still pass the check above. The turn's own angle must equal the angle between the
        // vectors, which leaves no room for a twist or a longer way round.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to), 1e-3f);
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    std::vector<Vector3> table = kEulerTable;
    // Poles from both sides and with every yaw/roll mix, where yaw and roll share one axis.
    for (const float pitch : {90.0f, -90.0f, 270.0f, 89.999f, -89.999f}) {
        for (const float yaw : {0.0f, 37.0f, -150.0f}) {
            for (const float roll : {0.0f, 64.0f, -10.0f}) {
                table.push_back({pitch, yaw, roll});
            }
        }
    }
    // The fixed seed makes a failing triple come up again on the next run. The range covers two
    // full turns either way, so wrapping is exercised as well.
    std::mt19937 random(20240613);
    std::uniform_real_distribution<float> angle(-720.0f, 720.0f);
    for (int i = 0; i < 500; ++i) {
        table.push_back({angle(random), angle(random), angle(random)});
    }

    // The angles themselves are not compared, because many triples describe one rotation: yaw 400
    // comes back as 40. What must survive is the rotation built from the returned angles.
    for (const Vector3& angles : table) {
        const Quaternion q = Quaternion::Euler(angles);
        const Vector3 e = q.eulerAngles();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(e[axis], 0.0f) << ::testing::PrintToString(angles);
            // The upper bound is exclusive, which simple wrapping can miss: a tiny negative angle
            // plus 360 rounds to exactly 360 in float.
            EXPECT_LT(e[axis], 360.0f) << ::testing::PrintToString(angles);
        }
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 1e-4f))
            << ::testing::PrintToString(angles) << " came back as " << ::testing::PrintToString(e);
    }
}

TEST(QuaternionTest, EulerAnglesGivesPlainAnglesBackWrapped) {
    struct Case {
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 400, 0}, {0, 40, 0}},
        // At the poles the whole turn goes to yaw: at +90 only yaw - roll matters, at -90 yaw + roll.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 50, 20}, {90, 30, 0}},
        {{-90, 50, 20}, {270, 70, 0}},
    };
    // Here the angles themselves are compared, so the inputs keep pitch within -90 to 90, where a
    // plain triple has one expected answer. At the poles the returned roll is 0 by convention.
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Quaternion::Euler(c.input).eulerAngles(), c.expected, 2e-3f))
            << ::testing::PrintToString(c.input);
    }
    EXPECT_EQ(Quaternion::Identity().eulerAngles(), Vector3::Zero());
}

TEST(QuaternionTest, Interpolation) {
    using Interpolate = Quaternion (*)(const Quaternion&, const Quaternion&, float);
    struct Case {
        const char* name;
        Interpolate interpolate;
        Quaternion from;
        Quaternion to;
        float t;
        Quaternion expected;
    };
    const Quaternion yaw90 = Quaternion::Euler(0, 90, 0);
    // The same rotation as yaw90 with every sign flipped. Its dot product with the identity is
    // about -0.707, so an interpolation that ignored the sign would take the long way and reach
    // -135 degrees at the midpoint instead of 45.
    const Quaternion yaw90Negated{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w};
    const Quaternion identity = Quaternion::Identity();
    // Lerp is checked at the midpoint and at a clamped end, where it agrees with slerp by
    // symmetry; at other values of t the two differ. A yaw of 270 is the same as -90, so halfway
    // along the short way is -45.
    const Case cases[] = {
        {"slerp midpoint", Quaternion::Slerp, identity, yaw90, 0.5f, Quaternion::Euler(0, 45, 0)},
        {"slerp is even", Quaternion::Slerp, identity, yaw90, 0.25f, Quaternion::Euler(0, 22.5f, 0)},
        {"slerp of a tilted pair", Quaternion::Slerp, Quaternion::Euler(0, 0, 40),
         Quaternion::Euler(0, 0, -40), 0.5f, identity},
        {"slerp shortest way to -q", Quaternion::Slerp, identity, yaw90Negated, 0.5f,
         Quaternion::Euler(0, 45, 0)},
        {"slerp shortest way past 180", Quaternion::Slerp, identity, Quaternion::Euler(0, 270, 0), 0.5f,
         Quaternion::Euler(0, -45, 0)},
        {"slerp clamps above", Quaternion::Slerp, identity, yaw90, 1.5f, yaw90},
        {"slerp clamps below", Quaternion::Slerp, identity, yaw90, -1.0f, identity},
        {"slerp unclamped extrapolates", Quaternion::SlerpUnclamped, identity, yaw90, 2.0f,
         Quaternion::Euler(0, 180, 0)},
        {"slerp unclamped backwards", Quaternion::SlerpUnclamped, identity, yaw90, -0.5f,
         Quaternion::Euler(0, -45, 0)},
        {"slerp of equal rotations", Quaternion::Slerp, yaw90, yaw90, 0.3f, yaw90},
        {"lerp midpoint", Quaternion::Lerp, identity, yaw90, 0.5f, Quaternion::Euler(0, 45, 0)},
        {"lerp shortest way to -q", Quaternion::Lerp, identity, yaw90Negated, 0.5f,
         Quaternion::Euler(0, 45, 0)},
        {"lerp clamps", Quaternion::Lerp, identity, yaw90, 3.0f, yaw90},
    };
    for (const Case& c : cases) {
        const Quaternion result = c.interpolate(c.from, c.to, c.t);
        EXPECT_TRUE(IsUnit(result)) << c.name;
        EXPECT_TRUE(SameRotation(result, c.expected)) << c.name;
    }
}

TEST(QuaternionTest, AngleBetweenRotations) {
    const Quaternion yaw90 = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), yaw90), 90.0f, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(yaw90, Quaternion{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w}), 0.0f, 1e-4f);
    // Rolls of 10 and -170 lie half a turn apart, the largest angle two rotations can have between
    // them.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 0, 10), Quaternion::Euler(0, 0, -170)), 180.0f, 1e-3f);
    // Small turns: w rounds to 1 in float, so an acos-based angle would read 0.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 0.01f, 0)), 0.01f, 1e-5f);
}

TEST(QuaternionTest, RotateTowardsStepsWithoutOvershoot) {
    const Quaternion from = Quaternion::Identity();
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0)));
    // A step of 200 is more than the 90 degrees left, so the target itself comes back, component
    // for component. A caller can thus test for arrival by equality.
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 200), to);
    EXPECT_EQ(Quaternion::RotateTowards(to, to, 5), to);
}

TEST(QuaternionTest, ToAngleAxisInvertsAngleAxis) {
    struct Case {
        float degrees;
        Vector3 axis;
        float expectedDegrees;
        Vector3 expectedAxis;
    };
    const Case cases[] = {
        {90, Vector3::Up(), 90, Vector3::Up()},
        {30, {0, 0, -2}, 30, Vector3::Back()},
        {179, {1, 1, 0}, 179, Vector3{1, 1, 0}.normalized()},
        // More than a half turn reads as the shorter turn the other way.
        {270, Vector3::Up(), 90, Vector3::Down()},
        {-60, Vector3::Right(), 60, Vector3::Left()},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a call that failed to write the angle would show.
        float degrees = -1;
        Vector3 axis;
        Quaternion::AngleAxis(c.degrees, c.axis).ToAngleAxis(degrees, axis);
        EXPECT_NEAR(degrees, c.expectedDegrees, 1e-3f) << c.degrees;
        EXPECT_TRUE(Near(axis, c.expectedAxis)) << c.degrees;
    }
    float degrees = -1;
    Vector3 axis;
    // No turn means no axis to recover. The convention is an angle of exactly 0 with the unit axis
    // Right, so callers still get a usable axis.
    Quaternion::Identity().ToAngleAxis(degrees, axis);
    EXPECT_EQ(degrees, 0.0f);
    EXPECT_EQ(axis, Vector3::Right());
}

TEST(QuaternionTest, NormalizeScalesToUnitAndZeroGivesIdentity) {
    // Four ones have length 2, so each component becomes exactly 0.5.
    EXPECT_EQ(Quaternion::Normalize({1, 1, 1, 1}), (Quaternion{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ((Quaternion{0, 0, 0, 3}).normalized(), Quaternion::Identity());
    EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::Identity());
    // Lengths near zero count as zero: 1e-7 could still be divided out in float, but the result
    // must be the identity and not a half turn about x.
    EXPECT_EQ(Quaternion::Normalize({1e-7f, 0, 0, 0}), Quaternion::Identity());
}

} // namespace
} // namespace orbit
