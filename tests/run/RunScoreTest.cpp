// The run's score as the player reads it: the 3D score rides above the rocket upright and facing the
// camera whatever the rocket's heading, with its shadow, and goes at the wall; in the game's run it is the
// one score on screen, shown once the rocket flies; the run's notices go at the wall; the death screen's
// "NEW BEST" badge shows only after a run that beat the highscore.

#include "RunFixture.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "run/WallTouch.h"
#include "state/PrefKeys.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace orbit::test {
namespace {

using nlohmann::json;

// Checks the score displays in two ways: a small JSON scene in a RunFixture, whose transforms are
// compared directly, and the "Main" scene played through a HeadlessRunner with two scripted
// clicks. Both use WallTouch's shake as the sign that the run is over; the first test sets it by
// hand, the second steps until the flight sets it. In the second test the script's frame numbers
// and the runner.run counts share one timeline, so each check depends on falling before or after a
// given click.
TEST(RunScore, TheScoreFollowsTheRocketWithoutTurningAndGoesAtTheWall) {
    RunFixture f;
    f.loadJson("Score", json::parse(R"({"objects": [
      {"name": "Rocket", "position": [4, 0, 10], "rotation": [0, 90, 0],
       "components": [{"type": "PointTrigger", "PointScore": 12}, {"type": "WallTouch"}]},
      {"name": "Cam", "position": [0, 30, -12], "rotation": [62, 0, 0]},
      {"name": "Follower", "components": [{"type": "ScoreFollow", "target": "Rocket", "camera": "Cam",
                                           "offset": [0, 3, 2]}],
       "children": [{"name": "Label", "components": [{"type": "TextMesh"}, {"type": "Stext"}]},
                    {"name": "Shadow", "components": [{"type": "TextMesh"}]}]}]})"));
    f.frames(1);
    GameObject& follower = f.object("Follower");
    // The offset is added in world axes: (4, 0, 10) plus (0, 3, 2) gives (4, 3, 12). Had it turned
    // with the rocket's 90 degree heading, the 2 along z would have moved the score along x.
    const Vector3 at = follower.transform().position();
    EXPECT_NEAR(at.x, 4.0f, 1e-4f);
    EXPECT_NEAR(at.y, 3.0f, 1e-4f);
    EXPECT_NEAR(at.z, 12.0f, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(follower.transform().rotation(), f.object("Cam").transform().rotation()),
                0.0f, 0.01f)
        << "faces the camera, not the rocket's heading";
    EXPECT_EQ(f.component<TextMesh>("Follower/Shadow").text, "12") << "the shadow repeats the score";

    f.component<WallTouch>("Rocket").shake = true;
    f.frames(1);
    EXPECT_FALSE(f.object("Follower/Label").activeSelf());
    EXPECT_FALSE(f.object("Follower/Shadow").activeSelf());
}

TEST(RunScore, OneScoreShowsWhileTheRocketFliesAndTheBadgeOnlyAfterANewBest) {
    struct Case {
        const char* name;
        float bestBefore;
        bool badge;
    };
    // Nobody steers: the rocket flies down the first leg through its five coins into the wall.
    for (const Case& c : {Case{"first run", 0.0f, true}, Case{"beats 4", 4.0f, true},
                          Case{"equals 5", 5.0f, false}, Case{"below 40", 40.0f, false}}) {
        SCOPED_TRACE(c.name);
        Engine engine;
        addTestSystems(engine);
        HeadlessRunner runner(engine);
        engine.prefs().setFloat(keys::kHighscore, c.bestBefore);
        const Status script = runner.loadScript(
            R"({"at": 1, "do": "click", "object": "Canvas/Menu/MainMenu/PlayButton"}
{"at": 5, "do": "click", "object": "Canvas/StartScreen/StartButton"}
)");
        ASSERT_TRUE(script) << script.error();
        ASSERT_TRUE(engine.scenes().loadNow("Main"));
        Scene& scene = engine.scene();
        ASSERT_TRUE(runner.run(1));
        EXPECT_FALSE(scene.findObject("Canvas/CrystalCounter")->activeSelf())
            << "the menu has its own counter";
        ASSERT_TRUE(runner.run(4));
        EXPECT_TRUE(scene.findObject("Canvas/CrystalCounter")->activeSelf())
            << "the run's counter, once it is gone";
        const auto scoresShown = [&scene] {
            int shown = 0;
            for (const TextMesh* mesh : scene.findObjectsOfType<TextMesh>()) {
                shown += mesh->gameObject().name() == "ScoreLabel" ? 1 : 0;
            }
            return shown;
        };
        EXPECT_EQ(scoresShown(), 0) << "on the start screen, which shows the best score";
        ASSERT_TRUE(runner.run(3));
        EXPECT_EQ(scoresShown(), 1) << "in flight";
        EXPECT_EQ(scene.findObject("Canvas/HudScore"), nullptr) << "no second score at the top";
        scene.findObject("Canvas/CrystalNotice")->setActive(true); // a crystal just before the wall
        const WallTouch* touch = scene.findObjectOfType<WallTouch>();
        for (int frame = 0; frame < 3000 && !touch->shake; ++frame) {
            ASSERT_TRUE(runner.run(1));
        }
        ASSERT_TRUE(touch->shake);
        ASSERT_TRUE(runner.run(2));
        EXPECT_EQ(scoresShown(), 0) << "after the wall, where the death screen shows it";
        EXPECT_EQ(scene.findObject("Canvas/DeathScreen/Score")->getComponent<Text>()->text, "5");
        EXPECT_FALSE(scene.findObject("Canvas/CrystalNotice")->activeInHierarchy())
            << "no \"+2\" over the death screen's score";
        EXPECT_EQ(scene.findObject("Canvas/DeathScreen/NewBest")->activeInHierarchy(), c.badge);
    }
}

} // namespace
} // namespace orbit::test
