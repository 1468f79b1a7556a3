// The debug overlay: the hover car's rays reach the drawn plan while the overlay is on (blue to the
// ground with a sphere where they hit, red where they find nothing) and nothing is drawn while it is off.

#include "app/client/ScenePlan.h"
#include "platform/render/DebugDraw.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace orbit::client {
namespace {

constexpr Vector2 kScreen{540, 960};

class DebugOverlayTest : public ::testing::Test {
protected:
    /// A camera looking at a car with one hover point, over ground when `ground` is set.
    void load(bool ground) {
        std::string objects = R"(
          {"name": "Camera", "position": [0, 3, -8], "components": [{"type": "Camera", "isMain": true}]},
          {"name": "Car", "position": [0, 1, 0], "components": [
            {"type": "Rigidbody", "useGravity": false},
            {"type": "HoverCarControl", "m_hoverPoints": ["Car/Point"]}],
           "children": [{"name": "Point"}]})";
        if (ground) {
            objects += R"(, {"name": "Ground", "position": [0, -0.5, 0],
                             "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]})";
        }
        world.addScene("Overlay", R"({"objects": [)" + objects + "]}");
        const Status status = world.engine().scenes().loadNow("Overlay");
        ASSERT_TRUE(status.ok()) << status.error();
    }

    /// The colours of the plan's last line step, or nothing when the plan ends otherwise.
    std::vector<Color> lastLineColours(const ScenePlan& plan) {
        std::vector<Color> colours;
        if (plan.steps.empty()) {
            return colours;
        }
        if (const auto* line = std::get_if<LineDraw>(&plan.steps.back())) {
            for (std::size_t i = line->firstVertex; i < line->firstVertex + line->vertexCount; ++i) {
                colours.push_back(plan.lineVertices[i].color);
            }
        }
        return colours;
    }

    DebugDraw& overlay() { return *DebugDraw::of(world.engine()); }

    test::EngineFixture world;
};

TEST_F(DebugOverlayTest, RaysThatHitAreBlueWithASphereAndRaysThatMissAreRed) {
    struct Case {
        bool ground;
        Color color;
        std::size_t vertices; ///< one segment is 6 vertices; a sphere is three circles of 24
    };
    for (const Case& c : {Case{true, Color::Blue(), 6 + 3 * 24 * 6}, Case{false, Color::Red(), 6}}) {
        SCOPED_TRACE(c.ground ? "over ground" : "over nothing");
        load(c.ground);
        overlay().setEnabled(true);
        world.frames(1, 0.02f);
        world.frames(1, 0.001f); // a frame without a fixed step still shows the last step's rays
        const std::vector<Color> colours = lastLineColours(planScene(world.engine(), kScreen));
        EXPECT_EQ(colours.size(), c.vertices);
        EXPECT_TRUE(std::all_of(colours.begin(), colours.end(), [&](Color k) { return k == c.color; }));
    }
}

TEST_F(DebugOverlayTest, NothingIsRecordedOrDrawnWhileTheOverlayIsOff) {
    load(true);
    overlay().setEnabled(true);
    world.frames(1, 0.02f);
    overlay().setEnabled(false);
    EXPECT_TRUE(overlay().lines().empty());
    world.frames(2, 0.02f);
    EXPECT_TRUE(overlay().lines().empty());
    EXPECT_TRUE(lastLineColours(planScene(world.engine(), kScreen)).empty());
}

} // namespace
} // namespace orbit::client
