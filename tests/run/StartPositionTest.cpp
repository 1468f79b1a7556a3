// The rocket waits on the start screen where the track begins; whichever tile template the track began
// with, no coin may touch it there, or the run would open with a point and a coin sound before START.

#include "platform/audio/AudioSource.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "run/GroundSpawner.h"
#include "run/PointTrigger.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace orbit::test {
namespace {

TEST(StartPosition, NoTileTemplateHasACoinOnTheRocketsStartPosition) {
    const std::vector<std::pair<std::string, Ref<GameObject> GroundSpawner::*>> templates{
        {"BaseTile", &GroundSpawner::BaseTile}, {"Tile1", &GroundSpawner::Tile1},
        {"Tile2", &GroundSpawner::Tile2},       {"Tile3", &GroundSpawner::Tile3},
        {"Tile4", &GroundSpawner::Tile4},       {"Tile5", &GroundSpawner::Tile5},
        {"Tile6", &GroundSpawner::Tile6},       {"Tile10", &GroundSpawner::Tile10},
        {"Tile11", &GroundSpawner::Tile11},
    };
    for (const auto& [name, field] : templates) {
        SCOPED_TRACE(name);
        Engine engine;
        addTestSystems(engine);
        HeadlessRunner runner(engine);
        const Status loaded = engine.scenes().loadNow("Main");
        ASSERT_TRUE(loaded) << loaded.error();
        Scene& scene = engine.scene();
        auto* spawner = scene.findObjectOfType<GroundSpawner>();
        ASSERT_NE(spawner, nullptr);
        // The track starts with this template instead of the spawner's own choice.
        const GameObject* tile = (spawner->*field).get();
        ASSERT_NE(tile, nullptr);
        scene.instantiate(*tile, spawner->NextSpawnPoint(), Quaternion{});
        spawner->gameObject().setActive(false);

        ASSERT_TRUE(runner.run(30)); // half a second on the start screen
        GameObject* rocket = scene.findWithTag("Player");
        ASSERT_NE(rocket, nullptr);
        EXPECT_EQ(rocket->getComponent<PointTrigger>()->PointScore, 0.0f);
        EXPECT_FALSE(scene.findObject("Rocket/Sounds/Coin")->getComponent<AudioSource>()->isPlaying());
    }
}

} // namespace
} // namespace orbit::test
