// The loadout: every frame, the selected rocket skins and planet sceneries show and the others hide, from
// the selection keys (the defaults also show while their key is missing). A flag shows for draws from
// 100001 to 200000 only.

#include "RunFixture.h"
#include "run/FlagRandomizer.h"
#include "state/PrefKeys.h"

#include <array>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace orbit::test {
namespace {

using nlohmann::json;

// The rockets and planets in the order the loadout components list them.
constexpr std::array<const char*, 8> kRockets = {"Default", "Stinger", "Shuttle",    "ShuttleBooster",
                                                 "Soyuz",   "Apollo",  "MoonLander", "SpaceStation"};
constexpr std::array<const char*, 4> kPlanets = {"DefaultMars", "Moon", "Saturn", "Neptune"};

/// Every skin and scenery starts shown, so a hidden one was hidden by the loadout.
json loadoutScene() {
    json skins = {{"type", "SkinManager"}};
    json biomes = {{"type", "Biomemanager"}};
    json skinObjects = json::array();
    json biomeObjects = json::array();
    for (const char* rocket : kRockets) {
        skins[std::string(rocket) + "Skin"] = std::string("Skins/") + rocket;
        skinObjects.push_back({{"name", rocket}});
    }
    for (const char* planet : kPlanets) {
        biomes[std::string(planet) + "Biome"] = std::string("Biomes/") + planet;
        biomeObjects.push_back({{"name", planet}});
    }
    json scene;
    scene["objects"] = json::array({
        {{"name", "Skins"}, {"components", json::array({skins})}, {"children", skinObjects}},
        {{"name", "Biomes"}, {"components", json::array({biomes})}, {"children", biomeObjects}},
    });
    return scene;
}

class LoadoutFixture : public RunFixture {
public:
    LoadoutFixture() { loadJson("Loadout", loadoutScene()); }

    std::set<std::string> shown(std::string_view group) {
        std::set<std::string> names;
        Transform& parent = object(group).transform();
        for (int i = 0; i < parent.childCount(); ++i) {
            if (parent.child(i).gameObject().activeSelf()) {
                names.insert(parent.child(i).gameObject().name());
            }
        }
        return names;
    }
};

TEST(Loadout, TheSelectionKeysDecideWhatShows) {
    struct Case {
        const char* name;
        std::map<std::string, float> keys;
        std::set<std::string> rockets;
        std::set<std::string> planets;
    };
    const Case cases[] = {
        {"no keys at all: the defaults", {}, {"Default"}, {"DefaultMars"}},
        {"the default deselected and nothing else chosen", {{"DefaultSelect", 1}}, {}, {"DefaultMars"}},
        {"two rockets at 2 before the carousel ran: both",
         {{"StingerSelect", 2}, {"DefaultSelect", 2}},
         {"Default", "Stinger"},
         {"DefaultMars"}},
        {"a planet chosen over the default",
         {{"DefaultMarsSelect", 1}, {"SaturnSelect", 2}},
         {"Default"},
         {"Saturn"}},
        {"1 means not selected for every item",
         {{"StingerSelect", 1}, {"MoonSelect", 1}},
         {"Default"},
         {"DefaultMars"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadoutFixture f;
        for (const auto& [key, value] : c.keys) {
            f.prefs().setFloat(key, value);
        }
        f.steps(1);
        EXPECT_EQ(f.shown("Skins"), c.rockets);
        EXPECT_EQ(f.shown("Biomes"), c.planets);
    }
}

// Each item answers to its own key: selecting exactly one shows exactly that one.
TEST(Loadout, EachItemFollowsItsOwnSelectionKey) {
    for (const char* rocket : kRockets) {
        SCOPED_TRACE(rocket);
        LoadoutFixture f;
        f.prefs().setFloat(keys::kDefaultSelect, 1);
        f.prefs().setFloat(keys::SelectKey(rocket), 2);
        f.steps(1);
        EXPECT_EQ(f.shown("Skins"), std::set<std::string>{rocket});
    }
    for (const char* planet : kPlanets) {
        SCOPED_TRACE(planet);
        LoadoutFixture f;
        f.prefs().setFloat(keys::kDefaultMarsSelect, 1);
        f.prefs().setFloat(keys::SelectKey(planet), 2);
        f.steps(1);
        EXPECT_EQ(f.shown("Biomes"), std::set<std::string>{planet});
    }
}

TEST(Loadout, ASelectionMadeWhileTheRunIsLoadedShowsInTheNextFrame) {
    LoadoutFixture f;
    f.steps(1);
    ASSERT_EQ(f.shown("Skins"), std::set<std::string>{"Default"});
    f.prefs().setFloat(keys::kDefaultSelect, 1);
    f.prefs().setFloat(keys::kSoyuzSelect, 2);
    f.steps(1);
    EXPECT_EQ(f.shown("Skins"), std::set<std::string>{"Soyuz"});
}

TEST(FlagRandomizer, TheFlagShowsForDrawsFrom100001To200000) {
    struct Case {
        float draw;
        bool shown;
    };
    const Case cases[] = {{1, false},     {100000, false}, {100001, true}, {150000, true},
                          {200000, true}, {200001, false}, {300000, false}};
    RunFixture f;
    f.loadJson("Flag",
               json::parse(R"({"objects": [{"name": "Flag", "components": [{"type": "FlagRandomizer"}]}]})"));
    f.steps(1); // the flag has drawn and acted on its own draw
    for (const Case& c : cases) {
        SCOPED_TRACE("draw " + std::to_string(c.draw));
        GameObject& flag = f.object("Flag");
        flag.setActive(true); // a flag that hid itself gets no frames until shown again
        f.setField(*flag.getComponent<FlagRandomizer>(), "Randomizer", c.draw);
        f.steps(1);
        EXPECT_EQ(flag.activeSelf(), c.shown);
        if (!c.shown) {
            f.steps(1);
            EXPECT_FALSE(flag.activeSelf()) << "a flag that hid itself stays hidden";
        }
    }
}

} // namespace
} // namespace orbit::test
