// The scene's lists of components by class, changed while a frame runs: what a search finds must follow
// every add, removal and (de)activation at once, in the scene's object order, across classes that share
// a base.

#include "platform/scene/Reflection.h"
#include "support/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orbit::test {
namespace {

// Checks that searching a scene by component class stays right while markers come and go inside a
// running frame. The parameterised test builds three marked objects, lets one component make a
// single change from its own Update, and searches for the shared base class right after the change
// and again a frame later. The two concrete marker classes make each base search gather both in
// object order. A marker's number is its identity, so expected results are plain lists of numbers.
// Two further tests cover a class that runs empty and refills, and type questions asked through a
// base reference.
class Marker : public Behaviour {
public:
    int number = 0;
};
class RoundMarker : public Marker {
public:
    static void Describe(TypeBuilder<RoundMarker>& type) { type.field("number", &RoundMarker::number); }
};
ORBIT_REGISTER_COMPONENT(RoundMarker);
class SquareMarker : public Marker {
public:
    static void Describe(TypeBuilder<SquareMarker>& type) { type.field("number", &SquareMarker::number); }
};
ORBIT_REGISTER_COMPONENT(SquareMarker);

/// Runs a change from inside its Update and records what a search sees right after it.
class MidFrameEditor : public Behaviour {
public:
    std::function<void(Scene&)> change;
    std::vector<int> seen;
    bool done = false;

    void Update() override {
        // An empty function is skipped, because calling an empty std::function throws. Once done
        // is set, later frames leave seen exactly as the first Update recorded it.
        if (done || !change) {
            return;
        }
        done = true;
        change(scene());
        // This search runs inside the same Update as the change, before the frame's queued
        // removals, so a component passed to destroy is still expected here.
        for (const Marker* marker : scene().findObjectsOfType<Marker>()) {
            seen.push_back(marker->number);
        }
    }
};

Marker& mark(GameObject& object, int number) {
    // Parity picks the class: 4 becomes a RoundMarker, 5 a SquareMarker. Both branches are cast to
    // the base because the conditional operator needs one common type, and neither sibling
    // reference converts to the other.
    Marker& marker = number % 2 == 0 ? static_cast<Marker&>(object.addComponent<RoundMarker>())
                                     : static_cast<Marker&>(object.addComponent<SquareMarker>());
    marker.number = number;
    return marker;
}

struct MidFrameCase {
    std::string name;
    std::function<void(Scene&)> change; ///< runs in the middle of the frame's Update phase
    std::vector<int> seenAtOnce;        ///< marker numbers a search finds right after the change
    std::vector<int> seenNextFrame;     ///< and after the frame's removals
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name in
// messages instead of its raw bytes.
void PrintTo(const MidFrameCase& c, std::ostream* out) {
    *out << c.name;
}

class ComponentListTest : public ::testing::TestWithParam<MidFrameCase> {};

// The scene: objects A (1), B (2) and C (3) in that order, each with one marker.
TEST_P(ComponentListTest, SearchFollowsTheChangeAtOnceAndInSceneOrder) {
    EngineFixture fixture;
    Scene& scene = fixture.scene();
    for (const auto& [name, number] :
         std::vector<std::pair<std::string, int>>{{"A", 1}, {"B", 2}, {"C", 3}}) {
        mark(scene.createObject(name), number);
    }
    // The editor's object is created after A, B and C and has no marker, so it adds nothing to the
    // results. The change is set before the first frame, as its Update would otherwise find
    // nothing to run.
    auto& editor = scene.createObject("Editor").addComponent<MidFrameEditor>();
    editor.change = GetParam().change;
    fixture.frames(1);
    EXPECT_EQ(editor.seen, GetParam().seenAtOnce);

    // The editor does nothing in this second frame, so a difference from the first result comes
    // from removals that waited. Destroying B's marker, for instance, gives 1, 2, 3 at once and 1,
    // 3 here.
    fixture.frames(1);
    std::vector<int> later;
    for (const Marker* marker : scene.findObjectsOfType<Marker>()) {
        later.push_back(marker->number);
    }
    EXPECT_EQ(later, GetParam().seenNextFrame);
    // The single search must agree with the front of the list: once A's marker is destroyed the
    // list is 2, 3, so this must give 2.
    const Marker* first = scene.findObjectOfType<Marker>();
    if (GetParam().seenNextFrame.empty()) {
        EXPECT_EQ(first, nullptr);
    } else {
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->number, GetParam().seenNextFrame.front());
    }
}

// Results follow the objects' order, not the order in which markers were made. Adding 4 to A
// therefore gives 1, 4, 2, 3, although 4 is the newest, while 5 on the new object D comes last.
INSTANTIATE_TEST_SUITE_P(
    MidFrame, ComponentListTest,
    ::testing::Values(MidFrameCase{"AddToAnOlderObjectTakesItsPlace",
                                   [](Scene& s) { mark(*s.findObject("A"), 4); },
                                   {1, 4, 2, 3},
                                   {1, 4, 2, 3}},
                      MidFrameCase{"NewObjectComesLast",
                                   [](Scene& s) { mark(s.createObject("D"), 5); },
                                   {1, 2, 3, 5},
                                   {1, 2, 3, 5}},
                      MidFrameCase{"DestroyedComponentGoesAtTheFrameEnd",
                                   [](Scene& s) { s.destroy(*s.findObject("B")->getComponent<Marker>()); },
                                   {1, 2, 3},
                                   {1, 3}},
                      MidFrameCase{"ComponentDestroyedNowIsGoneAtOnce",
                                   [](Scene& s) { s.destroyNow(*s.findObject("A")->getComponent<Marker>()); },
                                   {2, 3},
                                   {2, 3}},
                      MidFrameCase{"DeactivatedObjectIsSkipped",
                                   [](Scene& s) { s.findObject("C")->setActive(false); },
                                   {1, 2},
                                   {1, 2}},
                      MidFrameCase{"ReactivatedObjectIsFoundAgain",
                                   [](Scene& s) {
                                       // Switching A off and on within one Update must bring its
                                       // marker back to the front, not append it as if it were
                                       // new.
                                       s.findObject("A")->setActive(false);
                                       s.findObject("A")->setActive(true);
                                   },
                                   {1, 2, 3},
                                   {1, 2, 3}},
                      MidFrameCase{"TemplateCopyIsFoundButNotTheTemplate",
                                   [](Scene& s) {
                                       // The template and its copy both carry 8, so a single 8 in
                                       // the result shows that the copy is found and the template
                                       // is not. A second 8 would mean the template leaked into
                                       // the search.
                                       GameObject& original = s.createDormant("Spare");
                                       mark(original, 8);
                                       s.addTemplate(original);
                                       s.instantiate(original);
                                   },
                                   {1, 2, 3, 8},
                                   {1, 2, 3, 8}}),
    [](const ::testing::TestParamInfo<MidFrameCase>& param) { return param.param.name; });

TEST(ComponentListTest, ClassWhoseLastComponentWentIsFoundWhenAnotherComes) {
    EngineFixture fixture;
    Scene& scene = fixture.scene();
    mark(scene.createObject("A"), 1);
    GameObject& round = scene.createObject("B");
    // Number 2 makes this the only RoundMarker in the scene, so destroying its object leaves that
    // class with no components while the base class still has one.
    mark(round, 2);
    ASSERT_EQ(scene.findObjectsOfType<Marker>().size(), 2u);
    scene.destroy(round);
    // destroy takes effect at the frame end, so a frame has to pass before the class can be
    // expected empty.
    fixture.frames(1);
    ASSERT_EQ(scene.findObjectOfType<RoundMarker>(), nullptr);
    ASSERT_EQ(scene.findObjectsOfType<Marker>().size(), 1u);

    Marker& again = mark(scene.createObject("C"), 4);
    // Comparing addresses shows that the search returns the new marker on C, which number 4 makes
    // a RoundMarker again.
    EXPECT_EQ(scene.findObjectOfType<RoundMarker>(), &again);
    const std::vector<Marker*> all = scene.findObjectsOfType<Marker>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.back(), &again);
}

TEST(ComponentClassTest, AnswersForBasesAndStrangers) {
    EngineFixture fixture;
    GameObject& object = fixture.scene().createObject("O");
    // The component is a RoundMarker held as a Marker, so the answers below must come from the
    // object's real class and not from the type of the reference.
    Marker& round = mark(object, 2);
    EXPECT_TRUE(round.is<RoundMarker>());
    EXPECT_TRUE(round.is<Marker>());
    EXPECT_TRUE(round.is<Behaviour>());
    EXPECT_FALSE(round.is<SquareMarker>());
    EXPECT_EQ(round.as<SquareMarker>(), nullptr);
    EXPECT_EQ(object.getComponent<SquareMarker>(), nullptr);
    EXPECT_EQ(object.getComponent<Marker>(), &round);
}

} // namespace
} // namespace orbit::test
