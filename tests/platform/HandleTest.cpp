// Weak handles to objects, transforms and components: alive while the target is, empty once it is
// removed, and never fooled by a new entity that reuses the old one's slot.

#include "platform/scene/Reflection.h"
#include "support/EngineFixture.h"
#include "support/TestComponents.h"

#include <functional>
#include <gtest/gtest.h>

namespace orbit::test {
namespace {

constexpr const char* kShip = R"({"objects": [
    {"name": "Ship", "components": [{"type": "CallRecorder"}],
     "children": [{"name": "Cabin", "components": [{"type": "CallRecorder"}, {"type": "FieldProbe"}]}]},
    {"name": "Radar", "components": [{"type": "FieldProbe", "target": "Ship/Cabin", "anchor": "Ship/Cabin",
                                      "recorder": "Ship/Cabin", "targets": ["Ship/Cabin"],
                                      "onPing": {"object": "Ship/Cabin", "component": "FieldProbe",
                                                 "method": "Ping"}}]}]})";

struct RemovalCase {
    const char* name;
    std::function<void(EngineFixture&, GameObject& cabin)> remove;
    int framesAfter;    ///< frames run after the removal is asked for
    bool objectGone;    ///< the cabin object's and transform's handles read empty
    bool componentGone; ///< the cabin recorder's handle reads empty
};

TEST(HandleTest, HandlesReadEmptyOnceTheirTargetIsRemoved) {
    const std::vector<RemovalCase> cases = {
        {"destroy(): still there until the frame ends",
         [](EngineFixture& w, GameObject& o) { w.scene().destroy(o); }, 0, false, false},
        {"destroy(): gone after the frame", [](EngineFixture& w, GameObject& o) { w.scene().destroy(o); }, 1,
         true, true},
        {"destroyNow", [](EngineFixture& w, GameObject& o) { w.scene().destroyNow(o); }, 0, true, true},
        {"parent destroyNow",
         [](EngineFixture& w, GameObject&) { w.scene().destroyNow(*w.scene().findObject("Ship")); }, 0, true,
         true},
        {"component destroy(), after the frame",
         [](EngineFixture& w, GameObject& o) { w.scene().destroy(*o.getComponent<CallRecorder>()); }, 1,
         false, true},
        {"component destroyNow",
         [](EngineFixture& w, GameObject& o) { w.scene().destroyNow(*o.getComponent<CallRecorder>()); }, 0,
         false, true},
        {"scene change", [](EngineFixture& w, GameObject&) { w.engine().scenes().loadScene("Empty"); }, 1,
         true, true},
        {"deactivated is not removed", [](EngineFixture&, GameObject& o) { o.setActive(false); }, 1, false,
         false},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFixture world;
        world.addScene("Empty", R"({"objects": []})");
        world.load("Ship", kShip);
        world.frames(1);
        GameObject& cabin = *world.scene().findObject("Ship/Cabin");
        auto* recorder = cabin.getComponent<CallRecorder>();
        const Ref<GameObject> object = cabin.ref();
        const Ref<CallRecorder> component = recorder->ref<CallRecorder>();
        const Ref<Behaviour> asBase = recorder->ref();
        // Handles the scene file set on another object, the transform one among them.
        const Ref<FieldProbe> radarRef =
            world.scene().findObject("Radar")->getComponent<FieldProbe>()->ref<FieldProbe>();

        c.remove(world, cabin);
        world.frames(c.framesAfter);

        EXPECT_EQ(!object, c.objectGone);
        EXPECT_EQ(object.get() == nullptr, c.objectGone);
        EXPECT_EQ(!component, c.componentGone);
        EXPECT_EQ(component.get() == nullptr, c.componentGone);
        EXPECT_EQ(!asBase, c.componentGone);
        if (FieldProbe* radar = radarRef.get()) {
            EXPECT_EQ(!radar->target, c.objectGone);
            EXPECT_EQ(!radar->anchor, c.objectGone);
            EXPECT_EQ(radar->anchor.get() == nullptr, c.objectGone);
            EXPECT_EQ(!radar->targets[0], c.objectGone);
            EXPECT_EQ(!radar->recorder, c.componentGone);
            // A binding to a removed component does nothing and says so.
            EXPECT_EQ(radar->onPing.invoke(), !c.objectGone);
        }
    }
}

TEST(HandleTest, StaleHandlesStayEmptyWhenANewEntityTakesTheSlot) {
    EngineFixture world;
    GameObject& first = world.scene().createObject("First");
    const Ref<GameObject> stale = first.ref();
    const EntityId oldId = first.id();
    world.scene().destroyNow(first);
    world.frames(1);

    // The registry hands the freed slot out again, with a new generation.
    GameObject& second = world.scene().createObject("Second");
    ASSERT_EQ(second.id().index, oldId.index) << "the test expects the slot to be reused";
    EXPECT_NE(second.id().generation, oldId.generation);
    EXPECT_FALSE(stale);
    EXPECT_EQ(stale.get(), nullptr);
    EXPECT_FALSE(stale == second.ref());
    EXPECT_TRUE(second.ref());

    // The same holds for components, whose ids come from the same registry.
    auto& recorder = second.addComponent<CallRecorder>();
    const Ref<CallRecorder> staleComponent = recorder.ref<CallRecorder>();
    const EntityId componentId = recorder.id();
    world.scene().destroyNow(recorder);
    world.frames(1);
    auto& probe = second.addComponent<FieldProbe>();
    ASSERT_EQ(probe.id().index, componentId.index);
    EXPECT_FALSE(staleComponent);
    EXPECT_TRUE(probe.ref<FieldProbe>());
}

} // namespace
} // namespace orbit::test
