/*
 * Runs a scene with a single particle system for a set number of frames and checks how many
 * particles live, where they are and whether the system still plays. sceneWith builds the scene
 * text, the fixture loads it, and fx() finds the component again on each call. Sixty frames make
 * one second and the first frame already bursts, so a burst particle is N - 1 frames old after N
 * frames. The determinism tests build their own engines, because they compare separate runs or the
 * engine's random source.
 */
#include "platform/render/ParticleSystem.h"

#include "MediaFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace orbit {
namespace {

/// A scene with one particle system whose fields are given as JSON members.
std::string sceneWith(const std::string& fields, bool active = true) {
    // The fields are placed after a comma and before the closing brace, so they must be one or
    // more JSON members without a trailing comma. An empty string would make the scene invalid
    // JSON.
    return R"({"objects": [{ "name": "Fx", "active": )" + std::string(active ? "true" : "false") +
           R"(, "position": [0, 0, 10], "components": [{ "type": "ParticleSystem", )" + fields + "}]}]}";
}

class ParticleSystemTest : public test::MediaFixture {
protected:
    // Looks the component up anew each time, so it stays correct after another scene is loaded. It
    // throws when the object or component is missing.
    ParticleSystem& fx() { return component<ParticleSystem>("Fx"); }
};

TEST_F(ParticleSystemTest, PlaysOnAwakeAndEmitsAtItsRate) {
    loadScene(sceneWith(R"("emissionRate": 30, "startLifetime": 10, "burstCount": 5)"));
    EXPECT_TRUE(fx().isPlaying());
    world.frames(60); // one second
    // Five from the burst plus 30 per second for one second. The lifetime of 10 seconds ensures
    // that none has died yet.
    EXPECT_EQ(fx().particles().size(), 5u + 30u);
    EXPECT_TRUE(fx().isPlaying());
}

TEST_F(ParticleSystemTest, WaitsForPlayWithoutPlayOnAwake) {
    loadScene(sceneWith(R"("playOnAwake": false, "emissionRate": 30)"));
    world.frames(10);
    EXPECT_FALSE(fx().isPlaying());
    EXPECT_TRUE(fx().particles().empty());
    fx().play();
    world.frames(10);
    EXPECT_FALSE(fx().particles().empty());
}

TEST_F(ParticleSystemTest, ParticlesLeaveWithinTheConeAndFadeOverTheirLifetime) {
    loadScene(
        sceneWith(R"("emissionRate": 0, "burstCount": 200, "coneAngle": 20, "startSpeed": 4, "startSize": 0.5,
        "startLifetime": 1, "startColor": [1, 1, 1, 1], "endColor": [1, 0, 0, 0])"));
    world.frames(31); // half a second after the first frame's burst
    ASSERT_EQ(fx().particles().size(), 200u);
    // A velocity's z divided by its speed is the cosine of its angle to the z axis. For 20 degrees
    // the limit is about 0.94, so z must be at least about 3.76 at speed 4.
    const float cosLimit = std::cos(20.0f * Mathf::Deg2Rad);
    for (const Particle& p : fx().particles()) {
        EXPECT_NEAR(p.velocity.magnitude(), 4.0f, 1e-4f);
        EXPECT_GE(p.velocity.z / 4.0f, cosLimit - 1e-5f) << "outside the cone";
        EXPECT_NEAR(p.age, 0.5f, 1e-4f);
        // Green and alpha both run from 1 to 0 over one second, so at half the lifetime each is
        // 0.5.
        EXPECT_NEAR(p.color.g, 0.5f, 1e-3f);
        EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
        EXPECT_EQ(p.size, 0.5f);
        // Local space: positions are relative to the object, which stands at z = 10.
        EXPECT_NEAR((p.position - p.velocity * p.age).magnitude(), 0.0f, 1e-4f);
    }
    // Brings the total to 62 frames, making the burst 61 frames old, just past its lifetime of one
    // second.
    world.frames(31);
    EXPECT_TRUE(fx().particles().empty()) << "particles die at the end of their lifetime";
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStartAtTheObject) {
    loadScene(sceneWith(R"("emissionRate": 0, "burstCount": 3, "worldSpace": true, "startSpeed": 0)"));
    world.frames(1);
    ASSERT_EQ(fx().particles().size(), 3u);
    for (const Particle& p : fx().particles()) {
        // With a start speed of 0 the particles stay where they were emitted, so the object's
        // world position must show up unchanged.
        EXPECT_EQ(p.position, Vector3(0, 0, 10));
    }
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndLetsParticlesFadeOut) {
    loadScene(sceneWith(R"("emissionRate": 60, "startLifetime": 0.5)"));
    // A third of a second is shorter than the 0.5 second lifetime, so nothing has expired when the
    // count is taken.
    world.frames(20);
    const std::size_t alive = fx().particles().size();
    ASSERT_GT(alive, 0u);
    fx().stop();
    EXPECT_FALSE(fx().isPlaying());
    world.frames(1);
    EXPECT_LE(fx().particles().size(), alive) << "no new particles after stop";
    // A stopped system stays alive while particles remain, although isPlaying() is already false.
    EXPECT_TRUE(fx().isAlive());
    // With the frame above this is 31 frames since the stop, about 0.52 seconds, so even the
    // youngest particle has outlived its 0.5 seconds.
    world.frames(30);
    EXPECT_TRUE(fx().particles().empty());
    EXPECT_FALSE(fx().isAlive());

    // play() starts a new cycle; clear() removes live particles at once.
    fx().play();
    world.frames(5);
    EXPECT_FALSE(fx().particles().empty());
    fx().clear();
    EXPECT_TRUE(fx().particles().empty());
}

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsItselfAfterDurationPlusLifetime) {
    loadScene(sceneWith(R"("playOnAwake": false, "loop": false, "duration": 0.4, "burstCount": 60,
        "emissionRate": 0, "startLifetime": 0.8)"));
    fx().play();
    world.frames(1);
    EXPECT_EQ(fx().particles().size(), 60u);
    world.frames(60); // 1.0 s after the burst: 0.2 s short of duration + lifetime
    // The burst's particles lived 0.8 seconds and are gone by now, so playing must depend on the
    // elapsed time and not on particles being left.
    EXPECT_TRUE(fx().isPlaying());
    // Reaches 1.25 seconds after the burst, past the 1.2 seconds of duration plus lifetime.
    world.frames(15);
    EXPECT_FALSE(fx().isPlaying());
    EXPECT_TRUE(fx().particles().empty());
}

TEST_F(ParticleSystemTest, PlayWhilePlayingKeepsTheCycleGoing) {
    loadScene(sceneWith(
        R"("loop": false, "duration": 1, "emissionRate": 0, "burstCount": 10, "startLifetime": 5)"));
    world.frames(30);
    fx().play(); // e.g. a second wall contact: no second burst
    world.frames(1);
    // A restart would have burst again and left 20, since the first ten live for 5 seconds.
    EXPECT_EQ(fx().particles().size(), 10u);
    EXPECT_GT(fx().playbackTime(), 0.5f);
}

TEST_F(ParticleSystemTest, ALoopingSystemBurstsEveryCycle) {
    loadScene(sceneWith(R"("duration": 0.5, "emissionRate": 0, "burstCount": 4, "startLifetime": 10)"));
    world.frames(61); // bursts at 0, 0.5 and 1.0 s
    // Three bursts of four. The lifetime of 10 seconds keeps the first ones in the count.
    EXPECT_EQ(fx().particles().size(), 12u);
}

/// Cycles far shorter than a frame, or too short to move the playback time at all, once held the frame in
/// the burst loop for good; each frame now bursts a bounded number of times and the game goes on.
TEST_F(ParticleSystemTest, CyclesShorterThanAFrameBurstABoundedNumberOfTimesPerFrame) {
    struct Case {
        const char* name;
        const char* duration; ///< the cycle the scene file gives
        float laterCycle;     ///< set by code once the system has played a while (0: none)
        float timeScale;
    };
    // A float near 20 moves in steps of about 0.0000019, so adding 1e-7 to it changes nothing. In
    // the last case a frame of 1/60 second becomes about 1.67 seconds, which spans some 1,667
    // cycles of a millisecond.
    const Case cases[] = {
        {"a cycle of 1e-30 from the scene file", "1e-30", 0.0f, 1.0f},
        {"a cycle of 1e-7 set after 20 seconds of play", "5", 1e-7f, 1.0f},
        {"a millisecond cycle at a hundred times speed", "0.001", 0.0f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadScene(
            sceneWith(R"("emissionRate": 0, "burstCount": 1, "startLifetime": 1000, "maxParticles": 100000,
            "duration": )" +
                      std::string(c.duration)));
        if (c.laterCycle > 0.0f) {
            // Twenty seconds of ordinary play before the cycle is shortened.
            world.frames(1200);
            fx().duration = c.laterCycle;
        }
        world.engine().time().setTimeScale(c.timeScale);
        for (int frame = 0; frame < 30; ++frame) {
            const std::size_t before = fx().particles().size();
            world.frames(1);
            // One particle per burst, no steady emission and a very long lifetime make the growth
            // in particles equal the number of bursts. The subtraction is unsigned, so a shrinking
            // count would wrap to a huge number and fail too.
            EXPECT_LE(fx().particles().size() - before, std::size_t{ParticleSystem::kMostBurstsPerFrame});
        }
        EXPECT_TRUE(fx().isPlaying());
        // The cases share one engine, so the time scale must be put back before the next scene
        // loads and plays.
        world.engine().time().setTimeScale(1.0f);
    }
}

TEST_F(ParticleSystemTest, DeactivationStopsAndClears) {
    loadScene(sceneWith(R"("emissionRate": 60)"));
    world.frames(10);
    GameObject* object = scene().findObject("Fx");
    object->setActive(false);
    // No frame runs after setActive, so the stop and the clearing must happen within that call.
    // fx() still finds the object while it is inactive.
    EXPECT_FALSE(fx().isPlaying());
    EXPECT_TRUE(fx().particles().empty());
    object->setActive(true); // playOnAwake plays again on activation
    EXPECT_TRUE(fx().isPlaying());
}

TEST(ParticleDeterminism, TheSameSceneGivesTheSameParticles) {
    // Every run gets a fresh engine, and the particles are returned by value, so they outlive it.
    auto run = [](const std::string& fields) {
        test::EngineFixture world;
        world.load("Fx", sceneWith(fields));
        world.frames(45);
        return world.scene().findObject("Fx")->getComponent<ParticleSystem>()->particles();
    };
    const std::string fields = R"("emissionRate": 40, "coneAngle": 45, "coneRadius": 0.3)";
    const std::vector<Particle> first = run(fields);
    const std::vector<Particle> second = run(fields);
    ASSERT_EQ(first.size(), second.size());
    ASSERT_FALSE(first.empty());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Compared exactly, without a tolerance: the same seed and the same frames must repeat
        // every value.
        EXPECT_EQ(first[i].position, second[i].position);
        EXPECT_EQ(first[i].velocity, second[i].velocity);
    }
    // The added member brings its own leading comma, because it follows fields that are already
    // complete.
    const std::vector<Particle> reseeded = run(fields + R"(, "randomSeed": 77)");
    EXPECT_NE(reseeded.front().velocity, first.front().velocity);
}

TEST(ParticleDeterminism, ParticlesDrawNothingFromTheGamesRandomSource) {
    test::EngineFixture world;
    // Copies the generator before the scene loads, so draws made while loading would be noticed as
    // well as draws made while emitting.
    Random reference = world.engine().random();
    world.load("Fx", sceneWith(R"("emissionRate": 100)"));
    world.frames(10);
    // Both generators must give the same next number. A single extra draw by the particle system
    // would shift the engine's sequence, and the wide range makes a chance match unlikely.
    EXPECT_EQ(world.engine().random().Range(0, 1000000), reference.Range(0, 1000000));
}

} // namespace
} // namespace orbit
