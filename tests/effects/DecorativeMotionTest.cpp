// The decorative motions over a few frames: the orbit's ellipse and direction, the two spins at any frame
// rate, facing a target and gliding towards one.

#include "EffectsFixture.h"
#include "effects/Orbit.h"
#include "platform/Quaternion.h"
#include "platform/scene/Transform.h"

#include <cmath>
#include <gtest/gtest.h>

namespace orbit::test {
namespace {

// Each test loads one or more scenes in turn, so objects are looked up again by path after a load
// instead of being kept in a variable.
class MotionScene : public EffectsFixture, public ::testing::Test {
protected:
    // The path must exist in the scene loaded last: the lookup's result is used without a null
    // check.
    Transform& at(const std::string& path) { return scene().findObject(path)->transform(); }
};

void expectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Both spreads are 3, so the path is a circle, and the centre's height of 1 plus the offset of 2
// puts the moon at height 3.
std::string orbitScene(bool clockwise, float rotSpeed) {
    return R"({"objects": [{"name": "Centre", "position": [10, 1, 20]}, {"name": "Moon", "components": [
        {"type": "Orbit", "xSpread": 3, "zSpread": 3, "yOffset": 2, "centerPoint": "Centre", "rotSpeed": )" +
           std::to_string(rotSpeed) + R"(, "rotateClockwise": )" + (clockwise ? "true" : "false") + "}]}]}";
}

TEST_F(MotionScene, OrbitStartsBesideTheCentreAndClockwiseGoesTheOtherWayRound) {
    struct Case {
        bool clockwise;
        float startX;
        float turnSign; ///< +1: clockwise seen from above (x to the right, z up the view)
    };
    // The centre's x is 10 and the spread 3, so the clockwise moon starts at 7 and the other at
    // 13.
    const Case cases[] = {{true, 10 - 3, 1}, {false, 10 + 3, -1}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clockwise ? "clockwise" : "anticlockwise");
        load("Orbit" + std::to_string(n++), orbitScene(c.clockwise, 1.0f));
        // A frame of zero length lets the component place the moon without advancing it, which
        // shows the exact starting point.
        frames(1, 0.0f);
        expectNear(at("Moon").position(), {c.startX, 3, 20});
        const Vector3 first = at("Moon").position() - Vector3{10, 3, 20};
        frames(1, 0.2f);
        const Vector3 second = at("Moon").position() - Vector3{10, 3, 20};
        EXPECT_NEAR(second.magnitude(), 3.0f, 1e-4f) << "a circle when both spreads are equal";
        // Clockwise from (-3, 0, 0) the moon moves towards +z, and the cross product's y is then
        // positive; the other way it starts at (3, 0, 0) and y is negative, so turnSign makes both
        // cases positive. The sign only means this while the step is under half a turn.
        EXPECT_GT(Vector3::Cross(first, second).y * c.turnSign, 0.0f);
    }
}

TEST_F(MotionScene, OrbitWithNoSpeedHoldsItsPointBesideTheMovingCentre) {
    load("Still", orbitScene(false, 0.0f));
    frames(3, 0.1f);
    expectNear(at("Moon").position(), {13, 3, 20});
    // After the centre jumps to the origin the moon must be at exactly spread and offset, (3, 2,
    // 0), so its place is worked out from the centre's current position and not added up from
    // earlier frames.
    at("Centre").setPosition({0, 0, 0});
    frames(1, 0.1f);
    expectNear(at("Moon").position(), {3, 2, 0});
}

TEST_F(MotionScene, SpinsTurnAboutTheirOwnAxisByTheSameAngleAtAnyFrameRate) {
    struct Case {
        const char* type;
        float degreesPerSecond;
        Vector3 axis; ///< the object's own axis the spin keeps
    };
    const Case spins[] = {{"RingRotate", 50, Vector3::Forward()}, {"LocalRotate", 15, Vector3::Up()}};
    int n = 0;
    for (const Case& spin : spins) {
        for (const int framesPerSecond : {10, 60, 144}) {
            SCOPED_TRACE(std::string(spin.type) + " at " + std::to_string(framesPerSecond) +
                         " frames a second");
            load("Spin" + std::to_string(n++),
                 std::string(R"({"objects": [{"name": "Ring", "position": [1, 2, 3],
                "rotation": [20, 30, 0], "components": [{"type": ")") +
                     spin.type + R"("}]}]})");
            const Quaternion start = at("Ring").rotation();
            // The start is tilted by 20 and 30 degrees, so the object's own axis differs from the
            // world's; a spin about the world axis would move this direction and fail below.
            const Vector3 axis = start * spin.axis;
            // N frames of 1/N second always make one second, so the angle turned equals the
            // degrees per second.
            frames(framesPerSecond, 1.0f / static_cast<float>(framesPerSecond));
            EXPECT_NEAR(Quaternion::Angle(start, at("Ring").rotation()), spin.degreesPerSecond, 0.05f);
            expectNear(at("Ring").rotation() * spin.axis, axis);
            expectNear(at("Ring").position(), {1, 2, 3});
        }
    }
}

TEST_F(MotionScene, LookKeepsFacingItsTargetAsItMoves) {
    load("Look", R"({"objects": [{"name": "Target", "position": [0, 0, 10]},
        {"name": "Sign", "position": [0, 0, 0], "components": [{"type": "Look", "target": "Target"}]}]})");
    // The sign stands at the origin, so the direction to the target is the target's normalised
    // position. No target is straight above or below, where the sign's up would have no height.
    for (const Vector3 target : {Vector3{0, 0, 10}, Vector3{5, 3, -2}, Vector3{-4, 0, 1}}) {
        at("Target").setPosition(target);
        frames(1);
        expectNear(at("Sign").forward(), target.normalized());
        EXPECT_GT(at("Sign").up().y, 0.0f) << "world up stays up";
    }
}

TEST_F(MotionScene, GlideClosesAFractionOfTheRemainingDistanceEachFrame) {
    struct Case {
        float speed;
        float remainingAfterOneFrame; ///< of the starting distance, at 0.02 s a frame
    };
    // Speed times frame time is the fraction covered: 5 * 0.02 = 0.1 leaves 0.9. For 100 it would
    // be 2, which has to stop at the target and not overshoot, leaving 0.
    const Case cases[] = {{5, 0.9f}, {100, 0.0f}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        // The component sits on a third object and moves the one named in Milkyway towards the one
        // named in bruhhhhhh.
        load("Glide" + std::to_string(n++), R"({"objects": [{"name": "Galaxy", "position": [10, 0, 0]},
            {"name": "Spot", "position": [0, 0, 0]}, {"name": "Glide", "components": [
            {"type": "testscri", "Milkyway": "Galaxy", "bruhhhhhh": "Spot", "speed": )" +
                                                std::to_string(c.speed) + "}]}]}");
        frames(1, 0.02f);
        EXPECT_NEAR(at("Galaxy").position().x, 10 * c.remainingAfterOneFrame, 1e-4f);
        frames(1, 0.02f);
        // The second frame takes its fraction from what is left: 10 goes to 9 and then 8.1, where
        // a constant step would give 8.
        EXPECT_NEAR(at("Galaxy").position().x, 10 * c.remainingAfterOneFrame * c.remainingAfterOneFrame,
                    1e-4f);
    }
}

} // namespace
} // namespace orbit::test
