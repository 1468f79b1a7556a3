// The run's feel as it ships in "Main": sparks at the coins the rocket picks up, the crystal notice that
// floats off, and the music that changes from the menu's to the run's when the run starts.

#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "run/PointTrigger.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <memory>

namespace orbit::test {
namespace {

// Plays the "Main" scene on an engine built anew for each test, in fixed frames of 1/60 second,
// and reads the result from the scene's objects. SetUp loads the scene before the test body
// starts. The tests then click Play and Start in that order, with frames in between so that the
// scene can react, and let the rocket fly without steering. Objects are found by path, and a path
// that doesn't exist ends the test with an exception.
class ShippedFeelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(engine->scenes().loadNow("Main")); }
    GameObject& object(const char* path) {
        GameObject* found = engine->scene().findObject(path);
        if (found == nullptr) {
            // Throwing rather than returning null lets callers use the result unchecked;
            // GoogleTest reports the exception as a failure of the running test.
            throw std::runtime_error(std::string("no object ") + path);
        }
        return *found;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine->frame(1.0f / 60.0f);
        }
    }
    void click(const char* path) { ASSERT_TRUE(object(path).getComponent<Button>()->click()) << path; }

    std::unique_ptr<Engine> engine = makeTestEngine();
};

TEST_F(ShippedFeelTest, MenuMusicUntilTheRunStartsThenTheRunsAndSparksAtEveryCoin) {
    frames(2);
    EXPECT_TRUE(object("MenuSounds/Music").activeSelf());
    EXPECT_FALSE(object("MenuSounds/RunMusic").activeSelf());
    click("Canvas/Menu/MainMenu/PlayButton");
    frames(3);
    EXPECT_TRUE(object("MenuSounds/Music").activeSelf()) << "the start screen is still a menu";
    click("Canvas/StartScreen/StartButton");
    frames(2);
    EXPECT_FALSE(object("MenuSounds/Music").activeSelf());
    EXPECT_TRUE(object("MenuSounds/RunMusic").activeSelf());

    // Nobody steers: the rocket flies down the first leg through its coins.
    const auto* points = engine->scene().findObjectOfType<PointTrigger>();
    ASSERT_NE(points, nullptr);
    const ParticleSystem* sparks = object("PickupBursts/Coin").getComponent<ParticleSystem>();
    const float before = points->PointScore;
    // Stops in the first frame in which the score changes, while the rocket is still beside the
    // coin; the distance check below depends on that. The cap of 300 frames is five seconds of
    // flight.
    for (int i = 0; i < 300 && points->PointScore == before; ++i) {
        frames(1);
    }
    ASSERT_GT(points->PointScore, before) << "a coin was picked up";
    EXPECT_TRUE(sparks->isPlaying());
    const Vector3 rocket = engine->scene().findWithTag("Player")->transform().position();
    EXPECT_LT(Vector3::Distance(object("PickupBursts/Coin").transform().position(), rocket), 3.0f)
        << "the sparks fly where the coin was";
}

TEST_F(ShippedFeelTest, TheChosenPlanetTravelsWithTheCameraAndLooksAsInTheShop) {
    // Stored after the scene has loaded but before its first frame. The 2 marks the planet to
    // show, and the 1 leaves the default one hidden.
    engine->prefs().setFloat("DefaultMarsSelect", 1);
    engine->prefs().setFloat("SaturnSelect", 2);
    frames(2);
    click("Canvas/Menu/MainMenu/PlayButton");
    frames(3);
    click("Canvas/StartScreen/StartButton");
    GameObject& sky = object("Loadout/SaturnBiome/Sky");
    ASSERT_TRUE(sky.activeInHierarchy());
    EXPECT_FALSE(object("Loadout/DefaultMarsBiome").activeSelf());
    const GameObject& camera = object("Main Camera");
    // The offset is taken as the run starts and compared again 120 frames, or two seconds, later.
    const Vector3 offset = sky.transform().position() - camera.transform().position();
    const float startZ = camera.transform().position().z;
    frames(120);
    // Without this check a camera that never moved would pass the next one, since its offset to
    // the sky could not change.
    ASSERT_GT(camera.transform().position().z - startZ, 20.0f) << "the run went on down the track";
    EXPECT_LT(Vector3::Distance(sky.transform().position() - camera.transform().position(), offset), 0.01f);
    EXPECT_NE(object("Loadout/SaturnBiome/Sky/Planet/Ring/Band").getComponent<MeshFilter>(), nullptr)
        << "Saturn wears its ring, as in the shop";
}

} // namespace
} // namespace orbit::test
