// Templates copied in at run time, and removals that wait for a delay.

#include "platform/MathTestHelpers.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Transform.h"
#include "support/EngineFixture.h"
#include "support/TestComponents.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace orbit::test {
namespace {

using Lines = std::vector<std::string>;

// A turret template whose probe refers into the template (its barrel, its own recorder, a button binding
// on itself) and out of it (the scene's Base object, another template).
constexpr const char* kTurretScene = R"({
  "templates": [
    {"name": "Turret",
     "components": [
       {"type": "CallRecorder", "label": "turret"},
       {"type": "FieldProbe", "number": 3, "target": "Turret/Barrel", "anchor": "Turret/Barrel",
        "recorder": "Turret", "prefab": "Base", "targets": ["Turret", "Base"],
        "onPing": {"object": "Turret", "component": "FieldProbe", "method": "Ping"}}],
     "children": [{"name": "Barrel", "position": [0, 1, 2]}]},
    {"name": "Shell"}],
  "objects": [
    {"name": "Base", "components": [{"type": "FieldProbe", "prefab": "template:Turret"}]}]})";

class TemplateTest : public ::testing::Test, protected EngineFixture {
protected:
    void SetUp() override {
        load("Turrets", kTurretScene);
        ASSERT_EQ(engine().scenes().activeSceneName(), "Turrets");
        turret = scene().findTemplate("Turret");
        ASSERT_NE(turret, nullptr);
        base = scene().findObject("Base");
        ASSERT_NE(base, nullptr);
    }

    GameObject* turret = nullptr;
    GameObject* base = nullptr;
};

TEST_F(TemplateTest, TemplatesStayDormant) {
    frames(2);
    EXPECT_TRUE(linesStartingWith("turret:").empty());
    EXPECT_FALSE(turret->activeInHierarchy());
    EXPECT_EQ(scene().findObjectsOfType<FieldProbe>().size(), 1u);
    EXPECT_EQ(scene().objectCount(), 1u);
    // A scene object's field can name a template.
    EXPECT_EQ(base->getComponent<FieldProbe>()->prefab.get(), turret);
}

TEST_F(TemplateTest, CopyLandsAtTheGivenPoseWithReferencesIntoItself) {
    GameObject& copy = scene().instantiate(*turret, Vector3(10, 0, 0), Quaternion::Euler(0, 90, 0));
    EXPECT_FALSE(copy.dormant());
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_TRUE(Near(copy.transform().position(), Vector3(10, 0, 0)));
    // The barrel sits 1 up and 2 forward of the turret, and the turret faces +X.
    Transform* barrelTransform = copy.transform().find("Barrel");
    ASSERT_NE(barrelTransform, nullptr);
    GameObject* barrel = &barrelTransform->gameObject();
    EXPECT_NE(barrel, &turret->transform().child(0).gameObject());
    EXPECT_TRUE(Near(barrel->transform().position(), Vector3(12, 1, 0)));

    auto* probe = copy.getComponent<FieldProbe>();
    auto* recorder = copy.getComponent<CallRecorder>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->number, 3.0f);
    EXPECT_EQ(probe->target.get(), barrel);
    EXPECT_EQ(probe->anchor.get(), &barrel->transform());
    EXPECT_EQ(probe->recorder.get(), recorder);
    ASSERT_EQ(probe->targets.size(), 2u);
    EXPECT_EQ(probe->targets[0].get(), &copy);
    // References out of the template still lead to the same objects.
    EXPECT_EQ(probe->targets[1].get(), base);
    EXPECT_EQ(probe->prefab.get(), base);
    // The binding runs the copy's method, not the template's.
    EXPECT_TRUE(probe->onPing.invoke());
    EXPECT_EQ(probe->pings, 1);
    EXPECT_EQ(turret->getComponent<FieldProbe>()->pings, 0);

    // Awake and OnEnable at once, Start with the next frame.
    EXPECT_EQ(linesStartingWith("turret:"), (Lines{"Awake", "OnEnable"}));
    frames(1);
    EXPECT_EQ(linesStartingWith("turret:"), (Lines{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST_F(TemplateTest, CopiesAreIndependentOfEachOtherAndOfTheTemplate) {
    GameObject& first = scene().instantiate(*turret, Vector3(1, 0, 0), Quaternion::Identity());
    GameObject& second = scene().instantiate(*turret, Vector3(-1, 0, 0), Quaternion::Identity());
    auto* firstProbe = first.getComponent<FieldProbe>();
    auto* secondProbe = second.getComponent<FieldProbe>();
    EXPECT_NE(firstProbe->target.get(), secondProbe->target.get());
    EXPECT_EQ(secondProbe->target.get(), &second.transform().child(0).gameObject());

    firstProbe->number = 9;
    first.transform().child(0).setLocalPosition(Vector3(0, 5, 0));
    EXPECT_EQ(secondProbe->number, 3.0f);
    EXPECT_EQ(turret->getComponent<FieldProbe>()->number, 3.0f);
    EXPECT_TRUE(Near(second.transform().child(0).localPosition(), Vector3(0, 1, 2)));
    EXPECT_TRUE(Near(turret->transform().child(0).localPosition(), Vector3(0, 1, 2)));

    scene().destroyNow(first);
    EXPECT_TRUE(secondProbe->target);
    EXPECT_TRUE(secondProbe->onPing.invoke());
    EXPECT_EQ(scene().objectCount(), 3u) << "Base, and the second copy with its barrel";
}

TEST_F(TemplateTest, CopyUnderAParentTakesTheWorldPoseGiven) {
    GameObject& mount = scene().createObject("Mount");
    mount.transform().setPosition(Vector3(0, 10, 0));
    mount.transform().setRotation(Quaternion::Euler(0, -90, 0));
    mount.transform().setLocalScale(Vector3(2, 2, 2));
    GameObject& copy =
        scene().instantiate(*turret, Vector3(3, 10, 0), Quaternion::Euler(0, 90, 0), &mount.transform());
    EXPECT_EQ(copy.path(), "Mount/Turret");
    EXPECT_TRUE(Near(copy.transform().position(), Vector3(3, 10, 0)));
    EXPECT_TRUE(SameRotation(copy.transform().rotation(), Quaternion::Euler(0, 90, 0)));
    // Parent turned -90 and the copy +90 in the world: a half turn locally. 3 m right of the parent is
    // 3 m behind it in its own frame, halved by its scale.
    EXPECT_TRUE(Near(copy.transform().localPosition(), Vector3(0, 0, -1.5f)));
}

TEST_F(TemplateTest, InstantiatingALiveObjectCopiesItsStateAndRedirectsItsReferences) {
    GameObject& copy = scene().instantiate(*turret, Vector3(), Quaternion::Identity());
    copy.getComponent<FieldProbe>()->number = 42;
    GameObject& copyOfCopy = scene().instantiate(copy);
    auto* probe = copyOfCopy.getComponent<FieldProbe>();
    EXPECT_EQ(probe->number, 42.0f);
    EXPECT_EQ(probe->target.get(), &copyOfCopy.transform().child(0).gameObject());
    EXPECT_EQ(probe->prefab.get(), base);
}

struct DelayCase {
    float delay;
    int removedInFrame; ///< with 1/60 s frames, asked for in frame 1
};

void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << c.delay << " s";
}

class DelayedRemovalTest : public ::testing::TestWithParam<DelayCase>, protected EngineFixture {};

TEST_P(DelayedRemovalTest, ObjectGoesAtTheEndOfTheFirstFrameTheDelayHasPassed) {
    const DelayCase c = GetParam();
    load("Bombs",
         R"({"objects": [{"name": "Bomb", "components": [{"type": "CallRecorder", "label": "bomb"}]}]})");
    const Ref<GameObject> bomb = scene().findObject("Bomb")->ref();
    frames(1);
    scene().destroy(*bomb, c.delay);
    for (int frame = 2; frame < c.removedInFrame; ++frame) {
        frames(1);
        ASSERT_TRUE(bomb) << "removed early, in frame " << frame;
    }
    frames(1);
    EXPECT_FALSE(bomb);
    const Lines calls = linesStartingWith("bomb:");
    EXPECT_EQ(Lines(calls.end() - 3, calls.end()), (Lines{"LateUpdate", "OnDisable", "OnDestroy"}));
}

INSTANTIATE_TEST_SUITE_P(Delays, DelayedRemovalTest,
                         ::testing::Values(DelayCase{0.0f, 2}, DelayCase{0.05f, 4}, DelayCase{0.1f, 7},
                                           DelayCase{1.0f, 61}));

} // namespace
} // namespace orbit::test
