// Searching the scene: "the one instance of a type" and the lists by type or tag look at active objects
// of the scene and the survivors, never at inactive ones, templates or removed ones.

#include "platform/scene/Reflection.h"
#include "support/EngineFixture.h"
#include "support/TestComponents.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace orbit::test {

/// Looks for the scene's FieldProbe in its Awake, as game components cache their collaborators.
class AwakeFinder : public Behaviour {
public:
    float found = -1; ///< the probe's number, or -1 when none was found

    // The number is copied out while Awake runs, so the test can later tell what the search
    // returned at that moment. A search made after the load would find the probe whatever the
    // order, and would prove nothing about Awake.
    void Awake() override {
        if (auto* probe = scene().findObjectOfType<FieldProbe>()) {
            found = probe->number;
        }
    }

    static void Describe(TypeBuilder<AwakeFinder>&) {}
};
// The scene texts in FindInAwakeTest name this component by the string "AwakeFinder", so the type
// has to be registered before those scenes are loaded.
ORBIT_REGISTER_COMPONENT(AwakeFinder);

namespace {

// Each probe's number says where it sits.
constexpr const char* kSearchScene = R"({
  "templates": [{"name": "Spare", "tag": "Player", "components": [{"type": "FieldProbe", "number": 9}]}],
  "objects": [
    {"name": "Active", "tag": "Player", "components": [{"type": "FieldProbe", "number": 1}]},
    {"name": "Disabled", "components": [{"type": "FieldProbe", "number": 2, "enabled": false}]},
    {"name": "Off", "tag": "Player", "active": false, "components": [{"type": "FieldProbe", "number": 3}]},
    {"name": "OffParent", "active": false,
     "children": [{"name": "On", "tag": "Player", "components": [{"type": "FieldProbe", "number": 4}]}]},
    {"name": "Doomed", "tag": "Player", "components": [{"type": "FieldProbe", "number": 5}]},
    {"name": "Stripped", "components": [{"type": "FieldProbe", "number": 6}]},
    {"name": "Kept", "surviveLoad": true, "components": [{"type": "FieldProbe", "number": 7}]}]})";

// Keeps the order of the list, so the tests that compare the result check the search order as well
// as which probes were found. Each pointer is dereferenced unchecked: a null in the list would
// crash the test.
std::vector<float> numbersOf(const std::vector<FieldProbe*>& probes) {
    std::vector<float> numbers;
    for (const FieldProbe* probe : probes) {
        numbers.push_back(probe->number);
    }
    return numbers;
}

// Like numbersOf, it keeps the order and expects no null pointers.
std::vector<std::string> namesOf(const std::vector<GameObject*>& objects) {
    std::vector<std::string> names;
    for (const GameObject* object : objects) {
        names.push_back(object->name());
    }
    return names;
}

class FindTest : public ::testing::Test, protected EngineFixture {
protected:
    void SetUp() override {
        load("Search", kSearchScene);
        // Doomed goes as a whole object, while Stripped stays in the scene and loses only its
        // probe. Each test therefore starts with numbers 5 and 6 gone, by two different routes.
        // The results of findObject are dereferenced directly, so these names must stay in
        // kSearchScene.
        scene().destroyNow(*scene().findObject("Doomed"));
        scene().destroyNow(*scene().findObject("Stripped")->getComponent<FieldProbe>());
    }
};

TEST_F(FindTest, TypeSearchesSeeActiveObjectsOnlyButDisabledComponentsOnThem) {
    // Of the numbers in the scene text, 3 is left out because its object is off, 4 because its
    // parent is off, 5 and 6 because SetUp removed them, and 9 because it belongs to a template. 2
    // stays: only its component is disabled, and its object is active.
    EXPECT_EQ(numbersOf(scene().findObjectsOfType<FieldProbe>()), (std::vector<float>{1, 2, 7}));
    ASSERT_NE(scene().findObjectOfType<FieldProbe>(), nullptr);
    EXPECT_EQ(scene().findObjectOfType<FieldProbe>()->number, 1.0f);

    // Activation changes what is found, at once.
    scene().findObject("OffParent")->setActive(true);
    scene().findObject("Active")->setActive(false);
    // 4 appears because On was never switched off itself, only hidden by its parent; 1 disappears
    // with Active. 4 takes its place between 2 and 7, where it stands in the scene text, and is
    // not put at the end as the latest to become active.
    EXPECT_EQ(numbersOf(scene().findObjectsOfType<FieldProbe>()), (std::vector<float>{2, 4, 7}));
    EXPECT_EQ(scene().findObjectOfType<FieldProbe>()->number, 2.0f);
    EXPECT_EQ(scene().findObjectOfType<CallRecorder>(), nullptr);
}

TEST_F(FindTest, TagSearchesSeeActiveObjectsOnly) {
    // Off, On and Doomed carry the tag as well, and so does the template Spare, but the first two
    // are inactive, the third is destroyed and the last is no scene object.
    EXPECT_EQ(namesOf(scene().findAllWithTag("Player")), (std::vector<std::string>{"Active"}));
    ASSERT_NE(scene().findWithTag("Player"), nullptr);
    EXPECT_EQ(scene().findWithTag("Player")->name(), "Active");
    scene().findObject("Active")->setActive(false);
    EXPECT_EQ(scene().findWithTag("Player"), nullptr);
}

TEST_F(FindTest, AClassWhoseLastComponentGoesIsFoundAgainWhenOneComesBack) {
    // As the grapple's spring joint: added on a press, removed on the release, added again.
    EXPECT_EQ(scene().findObjectOfType<CallRecorder>(), nullptr) << "asked before the class is in the scene";
    GameObject& active = *scene().findObject("Active");
    GameObject& kept = *scene().findObject("Kept");
    // The first round covers the class arriving in the scene for the first time. The second and
    // third check that it is found again after its last component has gone.
    for (int press = 0; press < 3; ++press) {
        SCOPED_TRACE(press);
        // Kept gets its recorder before Active does, the reverse of their order in the scene. A
        // search that listed components in the order they were added would return first before
        // second and fail below.
        CallRecorder& first = kept.addComponent<CallRecorder>();
        CallRecorder& second = active.addComponent<CallRecorder>();
        EXPECT_EQ(scene().findObjectOfType<CallRecorder>(), &second) << "scene order: Active comes first";
        EXPECT_EQ(scene().findObjectsOfType<CallRecorder>(), (std::vector<CallRecorder*>{&second, &first}));
        // Adding recorders must leave the results for another component type as they were.
        EXPECT_EQ(numbersOf(scene().findObjectsOfType<FieldProbe>()), (std::vector<float>{1, 2, 7}));
        // Both recorders go, so that the class has no component left when the next round begins.
        // The two objects stay, which keeps the references active and kept valid through all the
        // rounds.
        scene().destroyNow(first);
        scene().destroyNow(second);
        frames(1);
        EXPECT_EQ(scene().findObjectOfType<CallRecorder>(), nullptr);
        EXPECT_TRUE(scene().findObjectsOfType<CallRecorder>().empty());
    }
}

TEST_F(FindTest, VisitingATagSeesWhatTheTagSearchLists) {
    scene().findObject("OffParent")->setActive(true);
    std::vector<GameObject*> visited;
    // Collects addresses, so the comparison below checks that the very same objects come in the
    // same order, and not just objects with equal names.
    scene().forEachWithTag("Player", [&](GameObject& object) { visited.push_back(&object); });
    EXPECT_EQ(visited, scene().findAllWithTag("Player"));
    EXPECT_EQ(namesOf(visited), (std::vector<std::string>{"Active", "On"}));
}

TEST_F(FindTest, PathSearchFindsInactiveObjectsOnlyWhenAsked) {
    // On is not switched off itself; its parent is. The default search still returns it, while
    // passing false rejects it because of the parent's state.
    EXPECT_NE(scene().findObject("OffParent/On"), nullptr);
    EXPECT_EQ(scene().findObject("OffParent/On", false), nullptr);
    EXPECT_EQ(scene().findObject("Doomed"), nullptr);
    EXPECT_EQ(scene().findObject("Spare"), nullptr) << "templates are not scene objects";
    // Active exists but has no such child: a path that matches only in part gives null, not the
    // last object reached.
    EXPECT_EQ(scene().findObject("Active/Nothing"), nullptr);
}

TEST_F(FindTest, SurvivorsAreFoundInTheNextScene) {
    addScene("Next",
             R"({"objects": [{"name": "Fresh", "components": [{"type": "FieldProbe", "number": 8}]}]})");
    ASSERT_TRUE(engine().scenes().loadScene("Next"));
    frames(1);
    // 7 is the probe on Kept, which is marked surviveLoad; 1 and 2 went with the old scene. The
    // survivor is listed before the new scene's own probe.
    EXPECT_EQ(numbersOf(scene().findObjectsOfType<FieldProbe>()), (std::vector<float>{7, 8}));
}

TEST(FindInAwakeTest, AwakeFindsComponentsOfTheWholeLoadedSceneWhateverTheFileOrder) {
    struct Case {
        const char* name;
        const char* scene;
    };
    const Case cases[] = {
        {"probe first", R"({"objects": [{"name": "P", "components": [{"type": "FieldProbe", "number": 5}]},
                                       {"name": "F", "components": [{"type": "AwakeFinder"}]}]})"},
        {"finder first", R"({"objects": [{"name": "F", "components": [{"type": "AwakeFinder"}]},
                                        {"name": "P", "components": [{"type": "FieldProbe", "number": 5}]}]})"},
        {"probe below a later root",
         R"({"objects": [{"name": "F", "components": [{"type": "AwakeFinder"}]},
                         {"name": "Q", "children": [{"name": "P",
                                                     "components": [{"type": "FieldProbe", "number": 5}]}]}]})"},
    };
    // A new engine for each case keeps a probe from an earlier scene from being found in place of
    // the right one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFixture world;
        world.load("Scene", c.scene);
        auto* finder = world.scene().findObjectOfType<AwakeFinder>();
        ASSERT_NE(finder, nullptr);
        // No frame is run after the load, so Awake must have been called by the time load returns.
        // A value of -1 would mean that it ran before the probe could be found.
        EXPECT_EQ(finder->found, 5.0f);
    }
}

} // namespace
} // namespace orbit::test
