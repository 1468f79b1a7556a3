// What each shipped scene must hold for the game to reach the player: the components and objects the game
// looks up there, checked against the generated scene files. A component that exists in code but sits in no
// scene, or a scene that lost a piece the flow relies on, fails here. When a change places a new component
// in a scene, add it to kShippedScenes.

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/TestEngine.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace orbit::test {
namespace {

enum class Count {
    One,       ///< exactly one in the scene: the game finds it as the scene's one instance of its type
    AtLeastOne ///< one or more
};

/// Where in a scene a component must be.
enum class Where {
    Scene,    ///< on the scene's own objects, shown or hidden
    Templates ///< on the templates the scene copies in while it plays (the track tiles)
};

struct Need {
    std::string_view component;
    Count count = Count::AtLeastOne;
    std::string_view object = {}; ///< when given, the component sits on the object at this path
    std::string_view tag = {};    ///< when given with an object, the object carries this tag
    Where where = Where::Scene;
};

struct SceneNeeds {
    std::string_view scene;
    std::vector<Need> needs;
};

const std::vector<SceneNeeds>& shippedScenes() {
    static const std::vector<SceneNeeds> scenes = {
        {"Main",
         {
             // The run's singletons, found by type.
             {"Movement", Count::One, "Rocket", "Player"},
             {"PointTrigger", Count::One, "Rocket"},
             {"WallTouch", Count::One, "Rocket"},
             {"CrystalTrigger", Count::One, "Rocket"},
             {"ThrusterStop", Count::One},
             {"GroundSpawner", Count::One},
             {"PlayerManager", Count::One},
             {"LeaderBoard", Count::One},
             {"GrapplingGun", Count::One},
             {"Camera", Count::One, "Main Camera", "MainCamera"},
             {"CamFollow", Count::One},
             {"Stext", Count::One},
             {"SkinManager", Count::One},
             {"Biomemanager", Count::One},
             {"EnvoirementGenerator"},
             {"FlagRandomizer"},
             // Screens and the scene flow.
             {"StartUI", Count::One},
             {"DeadUI", Count::One},
             {"PointReward", Count::One},
             {"Ctext"},
             {"TransScene"},
             // The menu, its settings and the grants every player arrives to.
             {"Btn", Count::One},
             {"PlayBtn", Count::One},
             {"SettingManager", Count::One},
             {"SettingsApply", Count::One},
             {"RewardGrantManager", Count::One},
             {"LinkButton"},
             // The track tiles and what lies on them.
             {"GroundTile", Count::AtLeastOne, {}, {}, Where::Templates},
             {"GroundDelete", Count::AtLeastOne, {}, {}, Where::Templates},
             {"PtriggerRemove", Count::AtLeastOne, {}, {}, Where::Templates},
             {"CrystalSpawn", Count::AtLeastOne, {}, {}, Where::Templates},
             {"CrystalDelete", Count::AtLeastOne, {}, {}, Where::Templates},
             {"Enemy", Count::AtLeastOne, {}, {}, Where::Templates},
         }},
        {"RocketShop",
         {
             {"RocketList", Count::One},
             {"BuyCheck", Count::One},
             {"sMenu", Count::One},
             {"MenuBtn", Count::One},
             {"ScrollView", Count::One, "Canvas/ScrollMenu/List"},
             {"ShopBtn", Count::One},
             {"SettingsApply", Count::One},
             {"Aleft", Count::One},
             {"Aright", Count::One},
             {"LaunchBtn", Count::One},
             {"BuyBtn"},
             {"SelectBtn"},
             {"Rotater"},
             {"Ctext"},
         }},
        {"PlanetShop",
         {
             {"BiomeList", Count::One},
             {"BuyCheckBiome", Count::One},
             {"Bmenu", Count::One},
             {"MenuBtn", Count::One},
             {"ScrollView", Count::One, "Canvas/ScrollMenu/List"},
             {"ShopBtn", Count::One},
             {"SettingsApply", Count::One},
             {"Minus", Count::One},
             {"Plus", Count::One},
             {"LaunchBtn", Count::One},
             {"BuyBtn"},
             {"SelectBtn"},
             {"Rotater"},
             {"Ctext"},
         }},
        {"Leaderboard",
         {
             {"PlayerManager", Count::One},
             {"LeaderBoard", Count::One},
             {"LsceneManag", Count::One},
             {"SettingsApply", Count::One},
             {"InputField", Count::One, "Canvas/NameField"},
         }},
        {"HapticFB", {{"HapticTester", Count::One}, {"CloseBtn", Count::One}, {"SettingsApply", Count::One}}},
        {"HapticTest",
         {{"HapticTester", Count::One}, {"CloseBtn", Count::One}, {"SettingsApply", Count::One}}},
    };
    return scenes;
}

/// The source folders that hold the game's components, as opposed to the engine, services and apps.
const char* const kGameFolders[] = {"state",   "run",      "shop",    "online",
                                    "rewards", "settings", "effects", "physics"};

/// The component types on each object below (and including) `root`, by object path.
void collect(const GameObject& root, std::multimap<std::string, std::string>& byType) {
    for (const auto& component : root.components()) {
        if (const ComponentType* type = component->type()) {
            byType.emplace(type->name, root.path());
        }
    }
    const Transform& transform = root.transform();
    for (int i = 0; i < transform.childCount(); ++i) {
        collect(transform.child(i).gameObject(), byType);
    }
}

/// A loaded scene's components: type name to the paths of the objects that carry one.
struct SceneContent {
    std::multimap<std::string, std::string> objects;
    std::multimap<std::string, std::string> templates;
    std::map<std::string, std::string> tags; ///< object path to tag
};

class SceneContentTest : public ::testing::Test {
protected:
    SceneContent load(std::string_view scene) {
        engine_ = makeTestEngine();
        const Status status = engine_->scenes().loadNow(scene);
        EXPECT_TRUE(status) << status.error();
        SceneContent content;
        for (GameObject* object : engine_->scene().objects()) {
            for (const auto& component : object->components()) {
                if (const ComponentType* type = component->type()) {
                    content.objects.emplace(type->name, object->path());
                }
            }
            content.tags[object->path()] = object->tag();
        }
        for (GameObject* root : engine_->scene().templates()) {
            collect(*root, content.templates);
        }
        return content;
    }

    std::unique_ptr<Engine> engine_;
};

TEST_F(SceneContentTest, EveryShippedSceneHoldsWhatTheGameNeedsThere) {
    for (const SceneNeeds& scene : shippedScenes()) {
        SCOPED_TRACE(std::string(scene.scene));
        const SceneContent content = load(scene.scene);
        for (const Need& need : scene.needs) {
            const auto& pool = need.where == Where::Templates ? content.templates : content.objects;
            const auto [first, last] = pool.equal_range(std::string(need.component));
            const auto found = static_cast<std::size_t>(std::distance(first, last));
            if (need.count == Count::One) {
                EXPECT_EQ(found, 1u) << need.component << ": the game takes the scene's one instance";
            } else {
                EXPECT_GE(found, 1u) << need.component << " is missing";
            }
            if (!need.object.empty()) {
                const bool onObject =
                    std::any_of(first, last, [&](const auto& entry) { return entry.second == need.object; });
                EXPECT_TRUE(onObject) << need.component << " is not on " << need.object;
                if (!need.tag.empty()) {
                    const auto tag = content.tags.find(std::string(need.object));
                    ASSERT_NE(tag, content.tags.end()) << need.object;
                    EXPECT_EQ(tag->second, need.tag) << need.object;
                }
            }
        }
    }
}

TEST_F(SceneContentTest, EverySceneWhereSoundPlaysFollowsTheSoundSwitch) {
    Engine probe;
    const std::vector<std::string> names = probe.scenes().sceneNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const SceneContent content = load(name);
        const bool sounds =
            content.objects.contains("AudioSource") || content.templates.contains("AudioSource");
        if (sounds) {
            EXPECT_TRUE(content.objects.contains("SettingsApply"))
                << "sound plays here whatever the switch says";
        }
    }
}

TEST_F(SceneContentTest, EveryGameComponentSitsInAShippedScene) {
    std::set<std::string, std::less<>> placed;
    Engine probe;
    for (const std::string& name : probe.scenes().sceneNames()) {
        const SceneContent content = load(name);
        for (const auto& [type, path] : content.objects) {
            placed.insert(type);
        }
        for (const auto& [type, path] : content.templates) {
            placed.insert(type);
        }
    }
    const std::regex registration(R"(ORBIT_REGISTER_COMPONENT\((\w+)\))");
    std::set<std::string, std::less<>> registered;
    for (const char* folder : kGameFolders) {
        const std::filesystem::path dir = std::filesystem::path(ORBIT_DATA_DIR) / "src" / folder;
        if (!std::filesystem::is_directory(dir)) {
            continue;
        }
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() != ".cpp") {
                continue;
            }
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (auto it = std::sregex_iterator(source.begin(), source.end(), registration);
                 it != std::sregex_iterator(); ++it) {
                registered.insert((*it)[1].str());
            }
        }
    }
    ASSERT_TRUE(registered.contains("PointReward")) << "the scan found the game's components";
    for (const std::string& type : registered) {
        EXPECT_TRUE(placed.contains(type)) << type << " exists in code but sits in no shipped scene";
    }
}

} // namespace
} // namespace orbit::test
