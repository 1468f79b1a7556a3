// The transform hierarchy against hand-worked values. Conventions: left-handed, a positive turn about Up
// takes Forward to Right, so yaw +90 maps (x, y, z) to (z, y, -x); pitch +90 takes Forward to Down.

#include "platform/MathTestHelpers.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orbit::test {
namespace {

// Builds small object hierarchies in the fixture's scene and compares the transforms' world and
// local values with numbers worked out by hand. The tests create objects through make(), which
// writes local values, then reparent, aim, turn or move them and read back positions, rotations,
// axes and scales. Comparisons go through Near and SameRotation, because values that pass through
// rotations pick up rounding. GoogleTest constructs a new fixture for each test, so sibling and
// root indices count only the objects that test made. Within one test the scene keeps growing, and
// names such as "Parent" repeat, so the tests hold references instead of looking objects up by
// name.
class TransformTest : public ::testing::Test, protected EngineFixture {
protected:
    /// A root object with the given pose.
    Transform& make(const std::string& name, Vector3 position, Quaternion rotation = Quaternion::Identity(),
                    Vector3 scale = Vector3::One(), Transform* parent = nullptr) {
        // The object is created under its parent before the pose is written, and the three setters
        // are local. With a parent, the arguments are therefore relative to it; only for a root
        // are they also the world pose.
        Transform& t = scene().createObject(name, parent).transform();
        t.setLocalPosition(position);
        t.setLocalRotation(rotation);
        t.setLocalScale(scale);
        return t;
    }
};

// Both serve as inputs and as expected values. In a product the right-hand rotation acts first, so
// kYaw90 * kPitch90 pitches and then yaws, which is what a pitched child of a yawed parent ends up
// with.
const Quaternion kYaw90 = Quaternion::Euler(0, 90, 0);
const Quaternion kPitch90 = Quaternion::Euler(90, 0, 0);

TEST_F(TransformTest, WorldAndLocalAgreeThroughRotatedAndScaledParents) {
    Transform& parent = make("Parent", Vector3(1, 2, 3), kYaw90, Vector3(2, 2, 2));
    Transform& child = make("Child", Vector3(1, 0, 0), kPitch90, Vector3::One(), &parent);
    // Its offset from the child becomes (0,-2,0) in the world; added to the child's world position
    // (1,2,1), that gives (1,0,1).
    Transform& grandchild =
        make("Grandchild", Vector3(0, 0, 1), Quaternion::Identity(), Vector3::One(), &child);
    Transform& stretched = make("Stretched", Vector3(0, 0, 0), Quaternion::Identity(), Vector3(1, 2, 3));
    Transform& stretchedChild =
        make("StretchedChild", Vector3(1, 1, 1), Quaternion::Identity(), Vector3::One(), &stretched);
    // The unequal scale shows the order of steps. Scaling (1,1,1) and then yawing gives (1,2,3)
    // and then (3,2,-1); yawing first would give (1,1,-1) and then (1,2,-3), so a swapped order
    // cannot pass.
    Transform& turnedStretched = make("TurnedStretched", Vector3(0, 0, 0), kYaw90, Vector3(1, 2, 3));
    Transform& turnedStretchedChild = make("TurnedStretchedChild", Vector3(1, 1, 1), Quaternion::Identity(),
                                           Vector3::One(), &turnedStretched);

    // `local` repeats what make() was given, while `world` is the result to be derived through the
    // parents.
    struct Case {
        const char* name;
        Transform* transform;
        Vector3 local;
        Vector3 world;
    };
    const Case cases[] = {
        // (1,0,0) scaled to (2,0,0), yawed to (0,0,-2), moved by (1,2,3).
        {"child of a yawed, doubled parent", &child, Vector3(1, 0, 0), Vector3(1, 2, 1)},
        // Forward, pitched to Down, doubled, yaw leaves Down alone.
        {"grandchild below a pitched child", &grandchild, Vector3(0, 0, 1), Vector3(1, 0, 1)},
        {"child of a stretched parent", &stretchedChild, Vector3(1, 1, 1), Vector3(1, 2, 3)},
        // Stretched to (1,2,3) along the parent's own axes first, then yawed.
        {"child of a turned, stretched parent", &turnedStretchedChild, Vector3(1, 1, 1), Vector3(3, 2, -1)},
    };
    // Each pass has to leave its transform as it found it. `child` is the parent of `grandchild`,
    // so an offset or turn left on it would shift the world position expected in the next case,
    // and the checks after the loop read the same objects again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(c.transform->localPosition(), c.local));
        EXPECT_TRUE(Near(c.transform->position(), c.world));
        // Setting the world position lands on the same local one, and back.
        c.transform->setPosition(c.world + Vector3(0.5f, -1, 2));
        // Setting a world position takes it through the inverse of the parents' pose, and reading
        // it applies that pose again, so the tolerance leaves room for rounding both ways.
        EXPECT_TRUE(Near(c.transform->position(), c.world + Vector3(0.5f, -1, 2), 1e-5f));
        c.transform->setPosition(c.world);
        EXPECT_TRUE(Near(c.transform->localPosition(), c.local, 1e-5f));
        // Points and rotations go out and come back.
        const Vector3 point(0.3f, -2, 5);
        // The inverse has to undo scale, rotation and position together, including under the
        // unequally scaled parents. The tolerance is ten times that of the position checks.
        EXPECT_TRUE(
            Near(c.transform->inverseTransformPoint(c.transform->transformPoint(point)), point, 1e-4f));
        const Quaternion turn = Quaternion::Euler(10, 20, 30);
        // Kept because setRotation rewrites the local rotation. Putting back the saved value
        // avoids deriving it again from a rounded world rotation.
        const Quaternion localBefore = c.transform->localRotation();
        c.transform->setRotation(turn);
        EXPECT_TRUE(SameRotation(c.transform->rotation(), turn));
        c.transform->setLocalRotation(localBefore);
    }
    // The grandchild has no turn of its own, so its world rotation is the parent's yaw times the
    // child's pitch. Only the topmost parent is scaled, so its world scale is 2 * 1 * 1 on each
    // axis.
    EXPECT_TRUE(SameRotation(grandchild.rotation(), kYaw90 * kPitch90));
    EXPECT_TRUE(Near(grandchild.forward(), Vector3(0, -1, 0)));
    EXPECT_TRUE(Near(stretchedChild.lossyScale(), Vector3(1, 2, 3)));
    EXPECT_TRUE(Near(grandchild.lossyScale(), Vector3(2, 2, 2)));
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndMovingOneSendsItLast) {
    Transform& parent = make("Panel", Vector3());
    for (const char* name : {"A", "B", "C"}) {
        make(name, Vector3(), Quaternion::Identity(), Vector3::One(), &parent);
    }
    // Joins the child names in index order, so one string comparison checks the number of
    // children, their identity and their order.
    auto names = [](const Transform& t) {
        std::string result;
        for (int i = 0; i < t.childCount(); ++i) {
            result += t.child(i).gameObject().name();
        }
        return result;
    };
    EXPECT_EQ(names(parent), "ABC");
    // The reference stays with this object through the moves below, whereas parent.child(0) means
    // B once A has left.
    Transform& a = parent.child(0);
    EXPECT_EQ(parent.child(2).siblingIndex(), 2);

    Transform& other = make("Other", Vector3());
    ASSERT_TRUE(a.setParent(&other));
    EXPECT_EQ(names(parent), "BC");
    EXPECT_EQ(a.gameObject().path(), "Other/A");
    // Coming back does not restore the old place: A is appended after B and C, which is why its
    // index is now 2 instead of 0, and C is found at index 1.
    ASSERT_TRUE(a.setParent(&parent));
    EXPECT_EQ(names(parent), "BCA");
    EXPECT_EQ(a.siblingIndex(), 2);
    EXPECT_EQ(parent.find("C"), &parent.child(1));

    // To the root and back: roots keep order too.
    ASSERT_TRUE(a.setParent(nullptr));
    // Roots are numbered like children: Panel is 0, Other is 1, and A, which has just become a
    // root, is appended as 2.
    EXPECT_EQ(a.siblingIndex(), 2) << "after Panel and Other";
    EXPECT_EQ(scene().rootTransforms().back(), &a);
    EXPECT_EQ(&a.root(), &a);
    EXPECT_EQ(&parent.child(0).root(), &parent);
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValues) {
    const Quaternion yaw45 = Quaternion::Euler(0, 45, 0);
    Transform& parent = make("Parent", Vector3(1, 2, 3), kYaw90, Vector3(2, 2, 2));
    // `kept` and `moved` start with the same pose, so the differences below come only from the
    // second argument of setParent.
    Transform& kept = make("Kept", Vector3(5, 0, 0), yaw45);
    Transform& moved = make("Moved", Vector3(5, 0, 0), yaw45);

    // By default the world pose is kept and the local values are recomputed against the new
    // parent.
    ASSERT_TRUE(kept.setParent(&parent));
    EXPECT_TRUE(Near(kept.position(), Vector3(5, 0, 0), 1e-5f));
    EXPECT_TRUE(SameRotation(kept.rotation(), yaw45));
    EXPECT_TRUE(Near(kept.lossyScale(), Vector3::One()));
    // (5,0,0) - (1,2,3) = (4,-2,-3), yawed back by 90 to (3,-2,4), halved.
    EXPECT_TRUE(Near(kept.localPosition(), Vector3(1.5f, -1, 2), 1e-5f));
    // The parent's scale of 2 has to be cancelled by a local scale of 1/2 for the world scale to
    // stay at one. Likewise the local yaw becomes 45 - 90 = -45.
    EXPECT_TRUE(Near(kept.localScale(), Vector3(0.5f, 0.5f, 0.5f)));
    EXPECT_TRUE(SameRotation(kept.localRotation(), Quaternion::Euler(0, -45, 0)));

    // With false the local values stay as they are and the object jumps in the world. Its yaw of
    // 45 is now added to the parent's 90, giving 135.
    ASSERT_TRUE(moved.setParent(&parent, false));
    EXPECT_TRUE(Near(moved.localPosition(), Vector3(5, 0, 0)));
    // (5,0,0) doubled to (10,0,0), yawed to (0,0,-10), moved by (1,2,3).
    EXPECT_TRUE(Near(moved.position(), Vector3(1, 2, -7), 1e-5f));
    EXPECT_TRUE(SameRotation(moved.rotation(), Quaternion::Euler(0, 135, 0)));
}

TEST_F(TransformTest, SetParentRefusesCyclesAndChangesNothing) {
    Transform& top = make("Top", Vector3(1, 0, 0));
    Transform& middle = make("Middle", Vector3(0, 1, 0), Quaternion::Identity(), Vector3::One(), &top);
    Transform& bottom = make("Bottom", Vector3(0, 0, 1), Quaternion::Identity(), Vector3::One(), &middle);
    // `bottom` is a descendant of `top`, so accepting this would close a loop, and a walk up the
    // parents would never reach a root. Being one's own parent is the shortest such loop.
    EXPECT_FALSE(top.setParent(&bottom));
    EXPECT_FALSE(top.setParent(&top));
    EXPECT_EQ(top.parent(), nullptr);
    EXPECT_EQ(bottom.gameObject().path(), "Top/Middle/Bottom");
    // The three unit offsets still add up to (1,1,1), so the refused calls have moved nothing
    // along the chain.
    EXPECT_TRUE(Near(bottom.position(), Vector3(1, 1, 1)));
    // A scene object cannot go under a template, nor a template under a scene object.
    GameObject& dormant = scene().createDormant("Template");
    EXPECT_FALSE(top.setParent(&dormant.transform()));
    EXPECT_FALSE(dormant.transform().setParent(&top));
}

// The looker sits at the world origin, so `target` is also the direction to look along. The last
// three vectors are the world axes expected afterwards, with right being the cross product of up
// and forward.
struct LookCase {
    const char* name;
    Vector3 target;
    Vector3 upHint;
    Vector3 forward, up, right;
};

TEST_F(TransformTest, LookAtPointsForwardAtTheTargetWithUpNearestTheHint) {
    const float h = std::sqrt(0.5f);
    // The up axis is the hint minus its part along forward, normalised. For hint (0,1,1), looking
    // along +X removes nothing and leaves (0,h,h), while looking along +Z removes the z part and
    // leaves (0,1,0). Looking straight down, the default hint is parallel to forward and nothing
    // is left of it, so world Forward is expected as up.
    const LookCase cases[] = {
        {"along +X, default up", Vector3(3, 0, 0), Vector3::Up(), Vector3(1, 0, 0), Vector3(0, 1, 0),
         Vector3(0, 0, -1)},
        {"along +Z, up hint +X", Vector3(0, 0, 5), Vector3(1, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0),
         Vector3(0, -1, 0)},
        {"along +X, slanted hint kept as is", Vector3(2, 0, 0), Vector3(0, 1, 1), Vector3(1, 0, 0),
         Vector3(0, h, h), Vector3(0, h, -h)},
        {"along +Z, slanted hint straightened", Vector3(0, 0, 2), Vector3(0, 1, 1), Vector3(0, 0, 1),
         Vector3(0, 1, 0), Vector3(1, 0, 0)},
        {"straight down, default up", Vector3(0, -4, 0), Vector3::Up(), Vector3(0, -1, 0), Vector3(0, 0, 1),
         Vector3(1, 0, 0)},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The looker is the child of a turned parent, to show the target and the hint are in world space.
        Transform& parent = make("Parent", Vector3(0, 0, 0), Quaternion::Euler(30, 60, 10), Vector3(2, 2, 2));
        Transform& looker = make("Looker", Vector3(), Quaternion::Identity(), Vector3::One(), &parent);
        looker.lookAt(c.target, c.upHint);
        EXPECT_TRUE(Near(looker.forward(), c.forward, 1e-5f));
        EXPECT_TRUE(Near(looker.up(), c.up, 1e-5f));
        EXPECT_TRUE(Near(looker.right(), c.right, 1e-5f));
    }
    Transform& still = make("Still", Vector3(1, 1, 1), kYaw90);
    // Target and position coincide, so there is no direction to normalise, and the old rotation
    // has to survive.
    still.lookAt(Vector3(1, 1, 1));
    EXPECT_TRUE(SameRotation(still.rotation(), kYaw90)) << "looking at its own position changes nothing";
}

TEST_F(TransformTest, RotateAroundMovesAndTurnsAboutAWorldPoint) {
    struct Case {
        const char* name;
        Vector3 start;
        Vector3 point;
        Vector3 axis;
        float degrees;
        Vector3 position;
        Vector3 forward;
    };
    // The expected position is the point plus the turned offset from it. In the second case the
    // offset (1,0,0) - (1,0,1) = (0,0,-1) turns to (0,0,1), and adding the point gives (1,0,2).
    // The forward axis takes the same turn, starting from +Z.
    const Case cases[] = {
        {"quarter turn about the origin", Vector3(1, 0, 0), Vector3(), Vector3::Up(), 90, Vector3(0, 0, -1),
         Vector3(1, 0, 0)},
        {"half turn about another point", Vector3(1, 0, 0), Vector3(1, 0, 1), Vector3::Up(), 180,
         Vector3(1, 0, 2), Vector3(0, 0, -1)},
        {"quarter turn about Right", Vector3(0, 0, 2), Vector3(), Vector3::Right(), 90, Vector3(0, -2, 0),
         Vector3(0, -1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Under a moved, turned parent, to show point and axis are in world space.
        Transform& parent = make("Parent", Vector3(5, 5, 5), Quaternion::Euler(0, 90, 0));
        Transform& swinger = make("Swinger", Vector3(), Quaternion::Identity(), Vector3::One(), &parent);
        // make() writes local values, which under this parent would put the swinger at (5,5,5)
        // facing +X. The world setters give it the start that the table assumes.
        swinger.setPosition(c.start);
        swinger.setRotation(Quaternion::Identity());
        swinger.rotateAround(c.point, c.axis, c.degrees);
        EXPECT_TRUE(Near(swinger.position(), c.position, 1e-5f));
        EXPECT_TRUE(Near(swinger.forward(), c.forward, 1e-5f));
    }
}

TEST_F(TransformTest, RotateInPlaceLeavesBitForBitWhatRotateAroundItsPositionLeaves) {
    // Two twins, one turned the general way and one in place, a few hundred frames long: the position's
    // round trip through the parent drifts by roundings, and the twins must drift alike.
    struct Case {
        const char* name;
        int depth; ///< parents above the twin: 0 (a root), 1 or 2
        Vector3 parentPosition;
        Quaternion parentRotation;
        Vector3 parentScale;
        Vector3 localPosition;
    };
    const Case cases[] = {
        {"a root", 0, Vector3(), Quaternion::Identity(), Vector3::One(), Vector3(3.7f, -0.0f, 17.143f)},
        {"under a tile far down the track", 1, Vector3(0, 0, 9000.5f), Quaternion::Identity(), Vector3::One(),
         Vector3(0.3f, 0, 25.714f)},
        {"under a turned, stretched parent", 1, Vector3(-12.25f, 3, 480.1f), Quaternion::Euler(10, 33, -7),
         Vector3(1.5f, 0.7f, 2), Vector3(1.1f, -0.4f, 7.9f)},
        {"under a parent flattened to nothing", 1, Vector3(1, 2, 3), kYaw90, Vector3(1, 0, 1),
         Vector3(0.5f, 0.25f, 0)},
        {"on a zero that carries a sign", 1, Vector3(-0.0f, -0.0f, 0), Quaternion::Identity(), Vector3::One(),
         Vector3(-0.0f, -0.0f, -0.0f)},
        {"two levels down", 2, Vector3(4, 0, 300), Quaternion::Euler(0, 45, 0), Vector3(2, 2, 2),
         Vector3(0.1f, 0.2f, 0.3f)},
    };
    const Quaternion turn = Quaternion::AngleAxis(150.0f / 60.0f, Vector3::Up());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* twins[2] = {};
        for (Transform*& twin : twins) {
            Transform* parent = nullptr;
            for (int level = 0; level < c.depth; ++level) {
                parent = &make("Parent", c.parentPosition, c.parentRotation, c.parentScale, parent);
            }
            twin = &make("Twin", c.localPosition, Quaternion::Euler(90, 0, 0), Vector3::One(), parent);
        }
        for (int frame = 0; frame < 300; ++frame) {
            twins[0]->rotateAround(twins[0]->position(), turn);
            twins[1]->rotateInPlace(turn);
            ASSERT_TRUE(SameBits(twins[0]->localPosition(), twins[1]->localPosition())) << "frame " << frame;
            ASSERT_TRUE(SameBits(twins[0]->localRotation(), twins[1]->localRotation())) << "frame " << frame;
        }
    }
}

TEST_F(TransformTest, RotateTurnsInTheObjectsOwnFrameOrInTheWorld) {
    struct Case {
        const char* name;
        Space space;
        bool byAxis; ///< rotate(axis, angle) rather than rotate(euler)
        Vector3 forward, up;
    };
    // Facing +X, then a pitch of +90: in its own frame it noses down; about the world's X it rolls instead.
    const Case cases[] = {
        {"Euler, own frame", Space::Self, false, Vector3(0, -1, 0), Vector3(1, 0, 0)},
        {"axis and angle, own frame", Space::Self, true, Vector3(0, -1, 0), Vector3(1, 0, 0)},
        {"Euler, world", Space::World, false, Vector3(1, 0, 0), Vector3(0, 0, 1)},
        {"axis and angle, world", Space::World, true, Vector3(1, 0, 0), Vector3(0, 0, 1)},
    };
    for (const Case& c : cases) {
        // Both variants begin with the same world facing, but only one has a turned parent. A
        // world turn applied in the parent's frame would pass with the unturned parent and fail
        // here, since it would nose down instead of rolling.
        for (bool yawOnParent : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (yawOnParent ? ", facing set by the parent" : ", root"));
            Transform& parent = make("Parent", Vector3(), yawOnParent ? kYaw90 : Quaternion::Identity());
            Transform& turner = make("Turner", Vector3(), yawOnParent ? Quaternion::Identity() : kYaw90,
                                     Vector3::One(), &parent);
            if (c.byAxis) {
                turner.rotate(Vector3::Right(), 90, c.space);
            } else {
                turner.rotate(Vector3(90, 0, 0), c.space);
            }
            EXPECT_TRUE(Near(turner.forward(), c.forward, 1e-5f));
            EXPECT_TRUE(Near(turner.up(), c.up, 1e-5f));
        }
    }
}

TEST_F(TransformTest, TranslateMovesInTheObjectsOwnFrameOrInTheWorld) {
    Transform& parent = make("Parent", Vector3(0, 0, 0), kYaw90, Vector3(3, 3, 3));
    Transform& mover = make("Mover", Vector3(), Quaternion::Identity(), Vector3::One(), &parent);
    // The parent's yaw makes the mover's forward +X. The step is one unit in the world, so under a
    // scale of 3 the local position changes by only a third.
    mover.translate(Vector3(0, 0, 1), Space::Self);
    EXPECT_TRUE(Near(mover.position(), Vector3(1, 0, 0)))
        << "one metre along its forward, whatever the scale";
    // This adds to the first step, so the expected (1,0,1) contains both: +X from the own frame,
    // then +Z untouched by the parent's yaw.
    mover.translate(Vector3(0, 0, 1), Space::World);
    EXPECT_TRUE(Near(mover.position(), Vector3(1, 0, 1)));
}

} // namespace
} // namespace orbit::test
