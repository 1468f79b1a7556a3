// The effects where a player meets them, in the game's own scenes: the menu's stars, the outlined rockets
// and planets, the moons, rings and backdrop of the shops, and the OUTLINES switch taking effect in the
// next scene, in the engine and through the headless runner.

#include "effects/Orbit.h"
#include "effects/Outline.h"
#include "effects/OutlineGeneral.h"
#include "effects/OutlineMeshes.h"
#include "effects/StarManager.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "shop/GameScenes.h"
#include "state/PrefKeys.h"
#include "support/EngineFixture.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace orbit::test {
namespace {

// Prefix for objects on the main menu. It ends in a slash, so an object's name is appended to it
// directly.
constexpr const char* kMenu = "Canvas/Menu/MainMenu/";

/// How many outline materials a renderer lists.
int outlineMaterials(const Renderer& renderer) {
    // Counts by name prefix and passes over null slots. The tests below expect 2 while a model's
    // outline is on and 0 once the switch has taken it off.
    int count = 0;
    for (const auto& material : renderer.materials) {
        count += material != nullptr && material->name().starts_with("Outline") ? 1 : 0;
    }
    return count;
}

class ShippedEffects : public GameScenes {
protected:
    // Runs before each test, so a preference written by one test does not decide what the next one
    // sees.
    void SetUp() override { freshInstall(); }
};

TEST_F(ShippedEffects, TheMenuStarsGrowSwapShrinkAndBlink) {
    load("Main");
    frames(1);
    const std::string pair = std::string(kMenu) + "StarPair/";
    EXPECT_TRUE(object(pair + "StarExpand").activeSelf());
    // The growth ramp may stop up to one frame short of its end, so the scale is checked to be
    // near 6, not equal to it. By this time the manager has already shown the second star.
    play(1.2f);
    EXPECT_NEAR(object(pair + "StarExpand").transform().localScale().x, 6.0f, 0.2f);
    EXPECT_TRUE(object(pair + "StarDecrease").activeSelf());
    // Long enough for the second star to finish shrinking. Reset then reads 5, which makes the
    // manager show the grown star again and hide the shrinking one.
    play(1.5f);
    EXPECT_EQ(only<StarManager>().Reset, 5);
    EXPECT_TRUE(object(pair + "StarExpand").activeSelf());
    EXPECT_FALSE(object(pair + "StarDecrease").activeSelf());

    const std::string stars = std::string(kMenu) + "BlinkingStars/";
    // About 2.7 s have been played by now, so a star that waits out a delay before blinking has
    // started as well.
    for (const char* star : {"BlinkA", "BlinkB", "BlinkC"}) {
        EXPECT_EQ(component<Animator>(stars + star).currentStateName(), "StarBlk") << star;
    }
    EXPECT_EQ(component<Animator>(stars + "BlinkD").currentStateName(), "") << "its index is neither 2 nor 3";
}

TEST_F(ShippedEffects, RocketsAndPlanetsWearOutlinesThatTheSwitchTakesOffInTheNextScene) {
    struct Case {
        const char* scene;
        const char* model;
    };
    const Case cases[] = {{"RocketShop", "Models/RocketDefault"},
                          {"PlanetShop", "Models/PlanetDefault"},
                          {"Main", "Rocket/Skins/DefaultSkin"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // The previous case left the outline preference at 1, which would make the next scene load
        // without outlines and fail the first half of the check.
        freshInstall();
        load(c.scene);
        frames(2);
        EXPECT_TRUE(component<Outline>(c.model).enabled());
        EXPECT_EQ(outlineMaterials(component<Renderer>(c.model)), 2);

        // The switch as the settings panel writes it; the scene on show keeps going, the next one has none.
        prefs().setFloat(keys::kOutlineSetting, 1);
        // Loading the same scene again stands in for moving to the next one. Its newly created
        // Outline meets the changed preference, where 1 means off, so one model path serves for
        // both halves.
        load(c.scene);
        frames(1);
        EXPECT_FALSE(component<Outline>(c.model).enabled());
        EXPECT_EQ(outlineMaterials(component<Renderer>(c.model)), 0);
    }
}

TEST_F(ShippedEffects, PlanetShopMoonsOrbitTheirPlanetsAndSaturnsRingsSpin) {
    load("PlanetShop");
    frames(1);
    const Vector3 before = object("Moons/MoonDefault").transform().position();
    play(0.5f);
    const Vector3 after = object("Moons/MoonDefault").transform().position();
    EXPECT_GT(Vector3::Distance(before, after), 0.2f);
    // Measured from where the planet is now, after the same half second, because the planet may
    // have moved too. The distance is taken in x and z alone, so height plays no part, and xSpread
    // is the radius of the circle.
    const Vector3 offset = after - object("Models/PlanetDefault").transform().position();
    EXPECT_NEAR(std::hypot(offset.x, offset.z), component<Orbit>("Moons/MoonDefault").xSpread, 1e-3f)
        << "round the planet, wherever the carousel has glided it";

    Transform& ring = object("Models/PlanetSaturn/Ring").transform();
    // The ring is held by reference and its rotation is copied here, so the later angle compares
    // the old rotation with the current one.
    const Quaternion start = ring.localRotation();
    play(1.0f);
    EXPECT_GT(Quaternion::Angle(start, ring.localRotation()), 30.0f);
}

TEST_F(ShippedEffects, TheFirstMoonShipsTheSmoothNormalsOfItsMesh) {
    load("PlanetShop");
    const auto& moon = component<OutlineGeneral>("Moons/MoonDefault");
    // The baked normals are two parallel lists: bakeKeys[i] is a mesh and bakeValues[i] holds its
    // normals. The assertions come first because element 0 of both is read below.
    ASSERT_TRUE(moon.precomputeOutline);
    ASSERT_EQ(moon.bakeKeys.size(), 1u) << "a stale or missing bake: run tools/build_menu_scenes.py";
    const std::shared_ptr<Mesh>& mesh = component<MeshFilter>("Moons/MoonDefault").sharedMesh();
    // Compares pointers, so the key must be the very mesh object the filter shows, not an equal
    // copy of it.
    ASSERT_EQ(moon.bakeKeys[0], mesh);
    // Recomputes the normals from the mesh and compares them vertex by vertex with the stored
    // ones. The equal sizes asserted first keep the index within both arrays.
    const std::vector<Vector3> computed = computeSmoothNormals(*mesh);
    ASSERT_EQ(moon.bakeValues[0].data.size(), computed.size());
    for (std::size_t i = 0; i < computed.size(); ++i) {
        EXPECT_LT(Vector3::Distance(moon.bakeValues[0].data[i], computed[i]), 1e-4f) << "vertex " << i;
    }
}

TEST_F(ShippedEffects, TheRocketShopBeaconFacesTheCameraAndTheGalaxyGlidesIn) {
    load("RocketShop");
    // Both positions are copied before any time passes, since the galaxy moves during play and its
    // start is needed for the comparison at the end.
    const Vector3 galaxyStart = object("Backdrop/Galaxy").transform().position();
    const Vector3 spot = object("Backdrop/GalaxySpot").transform().position();
    play(2.0f);
    const Transform& beacon = object("Backdrop/Beacon").transform();
    const Vector3 toCamera = (object("Main Camera").transform().position() - beacon.position()).normalized();
    // Both vectors have unit length, so the dot product is the cosine of the angle between them;
    // 0.999 allows about 2.6 degrees.
    EXPECT_GT(Vector3::Dot(beacon.forward(), toCamera), 0.999f);
    // At least 70 percent of the way must be covered after 2 s: a galaxy that starts 10 units from
    // its spot must be less than 3 away.
    EXPECT_LT(Vector3::Distance(object("Backdrop/Galaxy").transform().position(), spot),
              Vector3::Distance(galaxyStart, spot) * 0.3f);
}

TEST(ShippedEffectsThroughTheRunner, TheSettingsPanelSwitchLeavesTheShopsRocketsBare) {
    TempDir dir;
    // The script holds one JSON object per line, so the line breaks inside the raw string matter.
    // It opens the settings, clicks OUTLINES off and then loads the shop, in that order, because
    // the switch counts from the next scene.
    dir.write("script.jsonl",
              std::string(R"({"at": 1, "do": "click", "object": "Canvas/Menu/MainMenu/SettingsButton"}
{"at": 3, "do": "click", "object": "Canvas/Menu/SettingsMenu/OutlineOFF"}
{"at": 5, "do": "load_scene", "name": "RocketShop"}
)"));
    const std::filesystem::path dump = dir.path() / "dump.json";
    // The single quotes keep paths with spaces in one piece when the shell splits the command.
    const std::string command = std::string("'") + ORBIT_SIM_PATH + "' --scene Main --frames 12 --script '" +
                                (dir.path() / "script.jsonl").string() + "' --dump '" + dump.string() + "'";
    const int status = std::system(command.c_str());
    // On POSIX, std::system returns a wait status rather than the exit code. It has to be decoded,
    // and a run ended by a signal fails here too.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    const nlohmann::json state = nlohmann::json::parse(std::ifstream(dump));
    ASSERT_EQ(state["scene"], "RocketShop");
    int rockets = 0;
    for (const nlohmann::json& object : state["objects"]) {
        if (!object["path"].get<std::string>().starts_with("Models/Rocket")) {
            continue;
        }
        ++rockets;
        for (const nlohmann::json& component : object["components"]) {
            if (component["type"] == "Outline") {
                EXPECT_FALSE(component["enabled"].get<bool>()) << object["path"];
            }
            if (component["type"] == "MeshRenderer") {
                for (const nlohmann::json& material : component["fields"]["materials"]) {
                    EXPECT_FALSE(material["name"].get<std::string>().starts_with("Outline"))
                        << object["path"];
                }
            }
        }
    }
    // Without this count the loop would also pass if no path matched and nothing had been checked.
    EXPECT_EQ(rockets, 8);
}

} // namespace
} // namespace orbit::test
