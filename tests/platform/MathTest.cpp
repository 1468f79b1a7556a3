/*
 * Checks the math types against tables of hand-worked results, and some operations against each
 * other, such as a signed angle fed back into a rotation. Tolerant comparisons allow for rounding;
 * exact ones are used where a result has to land on a value, like a move that ends at its target.
 * Much of it concerns the edges: interpolation outside 0 to 1, empty ranges, vectors near zero
 * length and angles across the 360 degree seam. The assert handler is the one piece of global
 * state touched, and its test puts it back.
 */
#include "MathTestHelpers.h"
#include "platform/Assert.h"
#include "platform/Color.h"
#include "platform/Mathf.h"
#include "platform/Quaternion.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string_view>
#include <utility>

namespace orbit {
namespace {

using test::Near;

TEST(MathfTest, InterpolationsClampUnlessUnclamped) {
    struct Case {
        float t;
        float clamped;
        float unclamped;
    };
    const Case cases[] = {{-0.5f, 10, 5}, {0, 10, 10}, {0.25f, 12.5f, 12.5f}, {1, 20, 20}, {1.5f, 20, 25}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, c.t), c.clamped) << c.t;
        EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, c.t), c.unclamped) << c.t;
        EXPECT_TRUE(Near(Vector3::Lerp({10, 0, -10}, {20, 0, -20}, c.t), {c.clamped, 0, -c.clamped})) << c.t;
        EXPECT_TRUE(
            Near(Vector3::LerpUnclamped({10, 0, -10}, {20, 0, -20}, c.t), {c.unclamped, 0, -c.unclamped}))
            << c.t;
        EXPECT_FLOAT_EQ(Vector2::Lerp({10, 0}, {20, 0}, c.t).x, c.clamped) << c.t;
        EXPECT_FLOAT_EQ(Vector2::LerpUnclamped({10, 0}, {20, 0}, c.t).x, c.unclamped) << c.t;
        const Color color = Color::Lerp(Color{10, 10, 10, 10}, Color{20, 20, 20, 20}, c.t);
        EXPECT_EQ(color, (Color{c.clamped, c.clamped, c.clamped, c.clamped})) << c.t;
    }
    // The curve is t * t * (3 - 2t) scaled to the range: 0.25 gives 0.0625 * 2.5 = 0.15625, times
    // 10. A t of 2 is clamped to 1 first; unclamped it would give -40.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 2.0f), 10.0f);
}

TEST(MathfTest, InverseLerpIsClampedAndZeroForAnEmptyRange) {
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 12.5f), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 12.5f), 0.75f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 0), 0.0f);
    // Equal ends would mean a division by zero; the expected answer is 0 instead.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 7), 0.0f);
}

TEST(MathfTest, ClampAndSign) {
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-1, 0, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::Clamp(2.5f, 0.0f, 3.0f), 2.5f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-0.1f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(1.1f), 1.0f);
    // Zero counts as positive, and so does -0, which compares equal to 0.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
    EXPECT_EQ(Mathf::Sign(7.0f), 1.0f);
}

TEST(MathfTest, MoveTowardsStopsAtTheTarget) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(10, 10, 3), 10.0f);
}

TEST(MathfTest, RepeatAndPingPongWrapNegativeTime) {
    struct Case {
        float t;
        float repeat;
        float pingPong;
    };
    // length 3: Repeat wraps into [0, 3); PingPong rises to 3 and falls back over 6.
    const Case cases[] = {{0, 0, 0},          {1, 1, 1},  {3, 0, 3},  {4, 1, 2},          {6, 0, 0},
                          {7.5f, 1.5f, 1.5f}, {-1, 2, 1}, {-4, 2, 2}, {-0.5f, 2.5f, 0.5f}};
    // For t = -4, Repeat gives -4 + 6 = 2, and PingPong wraps over 6 to the same 2, still on the
    // rising half. For t = 4 PingPong is on the way down: 6 - 4 = 2.
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, 3), c.repeat) << c.t;
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, 3), c.pingPong) << c.t;
    }
    // Just below zero rounds onto the top of the range, which is the same point as 0.
    const float tiny = Mathf::Repeat(-1e-9f, 360);
    // Floats near 360 are about 3e-5 apart, so -1e-9 + 360 rounds to 360 itself, which the
    // half-open range excludes.
    EXPECT_TRUE(tiny >= 0.0f && tiny < 360.0f) << tiny;
}

TEST(MathfTest, AnglesTakeTheShortWayRound) {
    struct Case {
        float a;
        float b;
        float delta;
    };
    // Results lie in (-180, 180]: a half turn comes out as 180 from either side, while 181 becomes
    // 181 - 360 = -179. Full turns drop out, so -720 to 90 is 90.
    const Case cases[] = {{10, 350, -20}, {350, 10, 20},  {0, 180, 180}, {0, -180, 180},
                          {0, 540, 180},  {-720, 90, 90}, {90, 90, 0},   {0, 181, -179}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.delta, 1e-4f) << c.a << " -> " << c.b;
    }
    // The result is not wrapped back: 350 + 0.5 * 20 is 360, not 0. In the last check t is clamped
    // to 1, giving 10 - 20 = -10.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10, 350, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10, 350, 2.0f), -10.0f);
}

TEST(MathfTest, ApproximatelyIsRelative) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    // Half a unit at a million is a relative difference of 5e-7 and passes, while 1e-6 at a
    // thousandth is one part in a thousand and fails.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1e-3f, 1.001e-3f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, -0.0f));
}

TEST(Vector3Test, NormalizingBelowTheThresholdGivesZero) {
    struct Case {
        float length;
        bool unit;
    };
    // The threshold itself still counts as zero: length 1e-5 gives the zero vector, 2e-5 a unit
    // vector.
    const Case cases[] = {{0, false}, {5e-6f, false}, {1e-5f, false}, {2e-5f, true}, {1, true}, {1e6f, true}};
    for (const Case& c : cases) {
        const Vector3 v = Vector3{0.6f, 0, -0.8f} * c.length;
        const Vector3 expected = c.unit ? Vector3{0.6f, 0, -0.8f} : Vector3::Zero();
        EXPECT_TRUE(Near(v.normalized(), expected)) << c.length;
        Vector3 inPlace = v;
        inPlace.Normalize();
        EXPECT_EQ(inPlace, v.normalized()) << c.length;
        const Vector2 flat{v.x, v.z};
        EXPECT_NEAR(flat.normalized().x, expected.x, 1e-6f) << c.length;
        EXPECT_NEAR(flat.normalized().y, expected.z, 1e-6f) << c.length;
    }
}

TEST(Vector3Test, CrossFollowsTheEngineAxes) {
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Right()), Vector3::Back());
    EXPECT_FLOAT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
}

TEST(Vector3Test, Angle) {
    struct Case {
        Vector3 from;
        Vector3 to;
        float degrees;
    };
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right(), 90},
        {Vector3::Forward(), {0, 0, -3}, 180},
        {{0, 0, 2}, {1, 0, 1}, 45},
        {Vector3::Zero(), Vector3::Right(), 0},
        {{1e-6f, 0, 0}, Vector3::Up(), 0},
        // A tiny angle: the dot product of the normalised vectors rounds to exactly 1 in float.
        {Vector3::Forward(), {1e-4f, 0, 1}, 0.0057295779f},
        // Nearly opposite, where acos is at its least accurate.
        {Vector3::Forward(), {1e-4f, 0, -1}, 179.9942704f},
    };
    for (const Case& c : cases) {
        // The tolerance is 1e-5 degrees up to one degree and grows with the angle above that, to
        // about 0.0018 at 180. It is tight enough to fail a tiny angle that comes out as 0.
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.degrees, 1e-5f * std::max(1.0f, c.degrees))
            << ::testing::PrintToString(c.from) << " " << ::testing::PrintToString(c.to);
    }
}

TEST(Vector3Test, SignedAngleTurnsLikeAngleAxis) {
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Down()), -90.0f);
    struct Case {
        Vector3 from;
        Vector3 to;
        Vector3 axis;
    };
    // In each case from and to are perpendicular to the axis; only then can a turn about it carry
    // one direction onto the other. The axis of length 2 shows that it need not be a unit vector.
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Left(), Vector3::Up()},
        {Vector3::Forward(), {1, 0, -1}, Vector3::Up()},
        {Vector3::Up(), Vector3::Forward(), Vector3::Right()},
        {{1, 2, 0}, {-3, 1, 0}, {0, 0, 2}},
    };
    for (const Case& c : cases) {
        const float degrees = Vector3::SignedAngle(c.from, c.to, c.axis);
        EXPECT_TRUE(Near(Quaternion::AngleAxis(degrees, c.axis) * c.from.normalized(), c.to.normalized()))
            << ::testing::PrintToString(c.from) << " -> " << ::testing::PrintToString(c.to) << ": "
            << degrees;
    }
}

TEST(Vector3Test, ProjectionsAndReflection) {
    EXPECT_TRUE(Near(Vector3::Project({1, 2, 3}, {0, 5, 0}), {0, 2, 0}));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3}));
    // The dot product 3 over the squared length 2 gives 1.5 times the axis. With a zero axis that
    // division has no meaning, so the projection is zero and the plane version returns the vector
    // unchanged.
    EXPECT_TRUE(Near(Vector3::Project({1, 2, 3}, {1, 1, 0}), {1.5f, 1.5f, 0}));
    EXPECT_EQ(Vector3::Project({1, 2, 3}, Vector3::Zero()), Vector3::Zero());
    EXPECT_EQ(Vector3::ProjectOnPlane({1, 2, 3}, Vector3::Zero()), (Vector3{1, 2, 3}));
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::Up()), {1, 1, 0}));
    EXPECT_TRUE(Near(Vector3::Reflect({0, 0, 1}, Vector3{0, 1, -1}.normalized()), {0, 1, 0}));
}

TEST(Vector3Test, ClampMagnitudeAndMoveTowardsNeverOvershoot) {
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0}));
    EXPECT_EQ(Vector3::ClampMagnitude({3, 4, 0}, 6), (Vector3{3, 4, 0}));
    // The distance is 50, so a step of 5 covers a tenth of it. Next the step equals the distance
    // and must land exactly; then start and target coincide, where there is no direction to move
    // in.
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {0, 30, 40}, 5), {0, 3, 4}));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 5), (Vector3{0, 3, 4}));
    EXPECT_EQ(Vector3::MoveTowards({1, 1, 1}, {1, 1, 1}, 0), (Vector3{1, 1, 1}));
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 2, 3}, {4, 6, 3}), 5.0f);
    EXPECT_FLOAT_EQ(Vector2::Distance({1, 2}, {4, 6}), 5.0f);
}

TEST(Vector3Test, IndexingReadsAndWritesComponents) {
    Vector3 v{1, 2, 3};
    v[1] = 7;
    v[2] += 1;
    EXPECT_EQ(v, (Vector3{1, 7, 4}));
    const Vector3& view = v;
    EXPECT_EQ(view[0], 1.0f);
    Vector2 p{5, 6};
    p[0] = 8;
    EXPECT_EQ(p, (Vector2{8, 6}));
}

TEST(Vector3Test, IndexOutOfRangeIsReportedAndStaysInBounds) {
    int failures = 0;
    // The handler holds the failure counter by reference, so it must be gone before the counter
    // is. Locals are destroyed in reverse order and this one is declared later, so the previous
    // handler is back in time.
    struct Restore {
        AssertHandler previous;
        ~Restore() { setAssertHandler(std::move(previous)); }
    } restore{setAssertHandler(
        [&](std::string_view, std::string_view, const orbit::SourceLocation&) { ++failures; })};
    const Vector3 v{1, 2, 3};
    // An index out of range, negative ones included, falls back to the last component: z = 3 here,
    // y = 6 for the 2D vector. Each access reports once, which makes 3.
    EXPECT_EQ(v[3], 3.0f);
    EXPECT_EQ(v[-1], 3.0f);
    const Vector2 p{5, 6};
    EXPECT_EQ(p[2], 6.0f);
    EXPECT_EQ(failures, 3);
}

TEST(ColorTest, FromHex) {
    struct Case {
        std::string_view text;
        std::optional<Color> expected;
    };
    // 0x80 is 128, hence 128 / 255, and alpha is 1 when left out. A # with exactly 6 or 8 hex
    // digits is accepted; 5, 7 or 9 digits, blanks and a missing # give no value.
    const Case cases[] = {
        {"#FF8000", Color{1, 128 / 255.0f, 0, 1}},
        {"#ff800080", Color{1, 128 / 255.0f, 0, 128 / 255.0f}},
        {"#00000000", Color::Clear()},
        {"#FFFFFF", Color::White()},
        {"", std::nullopt},
        {"FF8000", std::nullopt},
        {"#FF800", std::nullopt},
        {"#FF80000", std::nullopt},
        {"#FF8000FF0", std::nullopt},
        {"#GG8000", std::nullopt},
        {"#FF 000", std::nullopt},
        {"#FF8000 ", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Color::FromHex(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(ColorTest, ArithmeticIsComponentWiseAndUnclamped) {
    EXPECT_EQ(Color(0.5f, 1, 0.25f, 0.5f) * Color(0.5f, 0.5f, 2, 1), Color(0.25f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(2.0f * Color(0.5f, 0.75f, 0, 1), Color(1, 1.5f, 0, 2));
    // Alpha takes part like the other channels: 1 - 1 = 0 here and 1 + 1 = 2 in the next line.
    EXPECT_EQ(Color::White() - Color::Red(), Color(0, 1, 1, 0));
    EXPECT_EQ(Color::Red() + Color::Green(), Color(1, 1, 0, 2));
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
}

} // namespace
} // namespace orbit
