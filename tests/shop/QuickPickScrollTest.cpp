// The rocket shop's quick-pick list as it ships, played through orbitsling-sim with the pointer: the list is
// taller than its viewport, so the last rockets are out of reach until a drag brings them up, and the drag
// itself picks nothing.

#include "support/ShippedSim.h"

#include <gtest/gtest.h>
#include <string>

namespace orbit::test {
namespace {

using json = nlohmann::json;

constexpr const char* kEntries = "Canvas/ScrollMenu/List/Content/";

TEST(QuickPickScroll, TheLastRocketsAreReachedByDraggingTheListAndTheDragPicksNothing) {
    const std::string moonLander = std::string(kEntries) + "MoonLanderEntry";
    // The list shows five entries; MoonLander, the eighth, lies below the viewport. The drag starts on the
    // fifth entry, crosses the threshold at y 560 and moves the list up 500 pixels, then holds still so
    // it does not coast.
    const std::string script = R"({"at": 2, "do": "call", "component": "sMenu", "method": "MenuActive"}
{"at": 4, "do": "pointer_down", "object": ")" +
                               moonLander +
                               R"("}
{"at": 5, "do": "pointer_up", "object": ")" +
                               moonLander +
                               R"("}
{"at": 6, "do": "dump"}
{"at": 8, "do": "pointer_down", "x": 540, "y": 500}
{"at": 9, "do": "pointer_move", "x": 540, "y": 560}
{"at": 10, "do": "pointer_move", "x": 540, "y": 760}
{"at": 11, "do": "pointer_move", "x": 540, "y": 960}
{"at": 12, "do": "pointer_move", "x": 540, "y": 1060}
{"at": 40, "do": "pointer_up", "x": 540, "y": 1060}
{"at": 42, "do": "dump"}
{"at": 44, "do": "pointer_down", "object": ")" +
                               moonLander +
                               R"("}
{"at": 45, "do": "pointer_up", "object": ")" +
                               moonLander + R"("}
)";
    TempDir folder;
    const SimRun run = runShippedSim(folder, "--scene RocketShop --offline --frames 50", script);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.dump.is_object());
    const json& outputs = run.dump.at("outputs");
    ASSERT_EQ(outputs.size(), 2u);
    const auto at = [&](std::size_t i) {
        SimRun view;
        view.dump = outputs.at(i);
        return view;
    };

    const SimRun outOfReach = at(0);
    EXPECT_EQ(outOfReach.fields("ShopManager", "RocketList").at("PlusNummer"), 0.0)
        << "a press below the viewport reaches no entry";
    EXPECT_TRUE(outOfReach.object("Canvas/ScrollMenu").at("active").get<bool>());

    const SimRun dragged = at(1);
    EXPECT_EQ(dragged.fields("ShopManager", "RocketList").at("PlusNummer"), 0.0)
        << "the drag began on the SpaceStation entry and picked nothing";
    EXPECT_TRUE(dragged.object("Canvas/ScrollMenu").at("active").get<bool>());
    EXPECT_NEAR(dragged.fields("Canvas/ScrollMenu/List", "ScrollView").at("scrollOffset").get<float>(),
                500.0f, 0.5f);

    EXPECT_EQ(run.fields("ShopManager", "RocketList").at("PlusNummer"), 7.0) << "MoonLander picked";
    EXPECT_FALSE(run.object("Canvas/ScrollMenu").at("active").get<bool>()) << "the pick closes the list";
}

} // namespace
} // namespace orbit::test
