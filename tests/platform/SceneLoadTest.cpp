// Switching scenes: when a requested load takes effect, what the new scene sees, and which objects go
// or stay.

#include "platform/PreferenceStore.h"
#include "platform/scene/Reflection.h"
#include "support/EngineFixture.h"
#include "support/Scripted.h"
#include "support/TestComponents.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace orbit::test {

/// Logs the integer preference under `key` from Awake and Start, as a game component reading saved state.
class PrefReader : public Behaviour {
public:
    std::string key; ///< preference to read

    // The preference is read at the moment of the call, so the logged number shows what was stored
    // when Awake ran, separately from Start.
    void Awake() override { log().info("Awake sees " + key + "=" + std::to_string(prefs().getInt(key))); }
    void Start() override { log().info("Start sees " + key + "=" + std::to_string(prefs().getInt(key))); }

    // Describing the field is what lets a scene file set it: kLevel's "key": "level" ends up in
    // key.
    static void Describe(TypeBuilder<PrefReader>& type) { type.field("key", &PrefReader::key); }
};
ORBIT_REGISTER_COMPONENT(PrefReader);

namespace {

using Lines = std::vector<std::string>;

constexpr const char* kMenu = R"({"objects": [
    {"name": "Menu", "components": [{"type": "CallRecorder", "label": "menu"}]}]})";
constexpr const char* kLevel = R"({"objects": [
    {"name": "Level", "components": [{"type": "PrefReader", "key": "level"}]}]})";

class SceneLoadTest : public ::testing::Test, protected EngineFixture {
protected:
    // The colon keeps one label from matching a longer one that begins with it. What comes back is
    // the text after the prefix, so expectations name bare calls such as "LateUpdate".
    Lines calls(std::string_view label) const { return linesStartingWith(std::string(label) + ":"); }
};

TEST_F(SceneLoadTest, RequestedLoadHappensAtTheNextFrameAndSeesPreferencesWrittenAfterTheRequest) {
    addScene("Level", kLevel);
    load("Menu", kMenu);
    auto& requester = scene().createObject("Requester").addComponent<Scripted>();
    requester.onUpdate = [](Scripted& self) {
        // Falls in the second of the two frames run below, so the request is still pending when
        // they end. Asked a frame earlier, the switch would already have happened.
        if (self.frame() == 2) {
            EXPECT_TRUE(self.engine().scenes().loadScene("Level"));
            // Written after the request on purpose: had loadScene switched at once, the new
            // scene's Awake would have run before this and not logged 7.
            self.prefs().setInt("level", 7);
        }
    };
    frames(2);
    // The asking frame ran out in the old scene.
    EXPECT_EQ(engine().scenes().activeSceneName(), "Menu");
    EXPECT_EQ(engine().scenes().pendingScene(), std::optional<std::string>("Level"));
    // LateUpdate as the last recorded call shows that the old scene finished its frame after the
    // request, with no teardown yet.
    EXPECT_EQ(calls("menu").back(), "LateUpdate");
    EXPECT_NE(scene().findObject("Menu"), nullptr);

    frames(1);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Level");
    EXPECT_FALSE(engine().scenes().pendingScene().has_value());
    EXPECT_EQ(scene().findObject("Menu"), nullptr);
    EXPECT_EQ(scene().findObject("Requester"), nullptr) << "objects made in code belong to the scene too";
    EXPECT_EQ(linesStartingWith("Awake sees "), Lines{"level=7"});
    EXPECT_EQ(linesStartingWith("Start sees "), Lines{"level=7"});
    const Lines menu = calls("menu");
    // Only the last two lines are compared, because the calls of the two earlier frames stand
    // before them.
    EXPECT_EQ(Lines(menu.end() - 2, menu.end()), (Lines{"OnDisable", "OnDestroy"}));
}

TEST_F(SceneLoadTest, ReloadingTheActiveSceneReplacesItsObjects) {
    load("Menu", kMenu);
    frames(1);
    // A handle is kept instead of a raw pointer, since the object is destroyed by the reload and a
    // handle can still be asked afterwards.
    const Ref<GameObject> before = scene().findObject("Menu")->ref();
    // Drops the first frame's calls, so the list below begins with the teardown.
    engine().log().clear();
    engine().scenes().reloadActiveScene();
    frames(1);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Menu");
    EXPECT_FALSE(before) << "the old object's handle must read empty";
    GameObject* after = scene().findObject("Menu");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(scene().objectCount(), 1u);
    // Old and new object log under the same label, so this one list also fixes the order between
    // them: the old one is disabled and destroyed before the new one wakes, and the new one gets a
    // full set of calls in that same frame.
    EXPECT_EQ(calls("menu"), (Lines{"OnDisable", "OnDestroy", "Awake", "OnEnable", "Start", "FixedUpdate",
                                    "Update", "LateUpdate"}));
}

TEST_F(SceneLoadTest, SurvivingObjectsAreKeptUntouchedAndOthersAreRemoved) {
    // Music is marked to survive in the file, Score is marked in code further down, and Board is
    // not marked, so the three cover both ways to stay and the way to go.
    load("Game", R"({"objects": [
        {"name": "Music", "surviveLoad": true, "components": [{"type": "CallRecorder", "label": "music"}]},
        {"name": "Board", "components": [{"type": "CallRecorder", "label": "board"}],
         "children": [{"name": "Score", "components": [{"type": "CallRecorder", "label": "score"}]}]}]})");
    addScene("Next", R"({"objects": [
        {"name": "Player", "components": [{"type": "FieldProbe", "target": "Music", "anchor": "Score"}]}]})");
    frames(1);
    GameObject& music = *scene().findObject("Music");
    GameObject& score = *scene().findObject("Board/Score");
    // A child marked in code leaves its parent for the root, where it can survive.
    score.markSurviveSceneLoad();
    // Board is removed by the load; a Score still beneath it would have to go too.
    EXPECT_EQ(score.path(), "Score");
    const Ref<GameObject> musicRef = music.ref();
    const Ref<GameObject> scoreRef = score.ref();
    const Ref<GameObject> boardRef = scene().findObject("Board")->ref();
    engine().log().clear();

    ASSERT_TRUE(engine().scenes().loadScene("Next"));
    frames(1);
    // Comparing addresses proves the very same object stayed, not an equal one built anew. The
    // references music and score stay usable for the same reason.
    EXPECT_EQ(musicRef.get(), &music);
    EXPECT_EQ(scoreRef.get(), &score);
    EXPECT_FALSE(boardRef);
    EXPECT_EQ(calls("board"), (Lines{"OnDisable", "OnDestroy"}));
    // Survivors go on where they were: no second Awake, OnEnable or Start.
    EXPECT_EQ(calls("music"), (Lines{"FixedUpdate", "Update", "LateUpdate"}));
    EXPECT_EQ(calls("score"), (Lines{"FixedUpdate", "Update", "LateUpdate"}));
    // The new scene's file can name the survivors.
    auto* player = scene().findObjectOfType<FieldProbe>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->target.get(), &music);
    // The file names an object for both fields, but anchor holds that object's transform while
    // target holds the object itself.
    EXPECT_EQ(player->anchor.get(), &score.transform());
    // Music, Score and Player; Board is gone and no survivor was doubled.
    EXPECT_EQ(scene().objectCount(), 3u);
}

TEST_F(SceneLoadTest, UnknownSceneNameIsRefusedAndTheSceneKeepsRunning) {
    load("Menu", kMenu);
    // The name is checked when the load is asked for, so a bad one leaves nothing pending that
    // could fail a frame later.
    EXPECT_FALSE(engine().scenes().loadScene("Nowhere"));
    EXPECT_FALSE(engine().scenes().pendingScene().has_value());
    EXPECT_TRUE(engine().log().contains("Unknown scene 'Nowhere'"));
    EXPECT_FALSE(engine().scenes().loadNow("Nowhere"));
    frames(1);
    EXPECT_EQ(engine().scenes().activeSceneName(), "Menu");
    EXPECT_EQ(calls("menu").back(), "LateUpdate");
}

} // namespace
} // namespace orbit::test
