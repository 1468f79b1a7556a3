// Death: every contact of the rocket with a wall submits the score and runs the rest of the death
// sequence; the vibration plays once per run, the damage sound is not cut off by a new contact, and the
// camera closes in afterwards. The highscore is kept only when beaten, and a score of exactly 25 unlocks the
// Stinger rocket.

#include "RunFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "run/Movement.h"
#include "run/PointTrigger.h"
#include "run/WallTouch.h"
#include "state/PrefKeys.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orbit::test {
namespace {

using nlohmann::json;

// The rocket flies at 17 towards a wall 3 units ahead. It carries three thruster flames, a damage burst,
// the damage sound and the grapple manager; the death screen and a player manager are in the scene.
constexpr const char* kDeathScene = R"({"objects": [
  {"name": "Camera", "position": [0, 20, -10], "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Rocket", "tag": "Player",
   "components": [
     {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.5},
     {"type": "Movement", "speed": 17}, {"type": "PointTrigger"},
     {"type": "WallTouch",
      "Thruster1": "Rocket/Flame1", "Thruster2": "Rocket/Flame2", "Thruster3": "Rocket/Flame3",
      "Damage": "Rocket/Burst", "GrapplingManager": "Rocket/Grapple", "CamS": "Camera",
      "DieUI": "Canvas/DeathScreen", "DamageSFX": "Rocket/DamageSound"}],
   "children": [
     {"name": "Flame1", "components": [{"type": "ParticleSystem"}]},
     {"name": "Flame2", "components": [{"type": "ParticleSystem"}]},
     {"name": "Flame3", "components": [{"type": "ParticleSystem"}]},
     {"name": "Burst", "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": false}]},
     {"name": "DamageSound", "components": [{"type": "AudioSource", "clip": "Damage"}]},
     {"name": "Grapple", "components": [
       {"type": "GrapplingGun", "camera": "Camera", "player": "Rocket", "gunTip": "Rocket"},
       {"type": "LineRenderer"}]}]},
  {"name": "Wall", "tag": "Wall", "position": [0, 0, 3],
   "components": [{"type": "BoxCollider", "size": [20, 20, 1]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "DeathScreen", "active": false,
     "components": [{"type": "UiRect"},
                    {"type": "DeadUI", "ScoreTXT": "Canvas/DeathScreen/Score",
                     "HighScoreText": "Canvas/DeathScreen/HighScore"}],
     "children": [
       {"name": "Score", "components": [{"type": "UiRect"}, {"type": "Text", "text": "-"}]},
       {"name": "HighScore", "components": [{"type": "UiRect"}, {"type": "Text", "text": "-"}]}]}]},
  {"name": "Online",
   "components": [{"type": "LeaderBoard"},
                  {"type": "PlayerManager", "leaderboard": "Online", "ScriptHolder": "Rocket"}]}]})";

/// What the death sequence has done so far, as seen from outside.
struct RunState {
    // True while all three flames play; one stopped flame is enough to make it false.
    bool thrustersPlaying = false;
    bool damageBurstPlaying = false;
    bool grappleActive = false;
    float speed = 0;
    bool shake = false;
    bool deathScreenShown = false;
    bool damageSoundPlaying = false;

    // Compares every field, the speed exactly, which works because the expected speeds 17 and 0
    // are stored without rounding.
    friend bool operator==(const RunState&, const RunState&) = default;
};

// GoogleTest prints a RunState through this when a comparison fails; without it the message would
// show raw bytes. The flags come out as 0 or 1.
std::ostream& operator<<(std::ostream& out, const RunState& s) {
    return out << "{thrusters " << s.thrustersPlaying << ", burst " << s.damageBurstPlaying << ", grapple "
               << s.grappleActive << ", speed " << s.speed << ", shake " << s.shake << ", death screen "
               << s.deathScreenShown << ", damage sound " << s.damageSoundPlaying << "}";
}

/// The fake backend with a look at the game at the moment a score is submitted.
class ObservedBackend final : public GameBackend {
public:
    ObservedBackend(CompletionQueue& queue, std::function<void()> onSubmit)
        : fake_(queue), onSubmit_(std::move(onSubmit)) {}
    void startGuestSession(Behaviour& requester, Done<GuestSessionResponse> done) override {
        fake_.startGuestSession(requester, std::move(done));
    }
    void setPlayerName(std::string name, Behaviour& requester, Done<SetPlayerNameResponse> done) override {
        fake_.setPlayerName(std::move(name), requester, std::move(done));
    }
    void submitScore(std::int32_t leaderboardId, std::string memberId, std::int32_t score,
                     Behaviour& requester, Done<SubmitScoreResponse> done) override {
        // The look comes before the call is passed on, so it shows the game as it was when the
        // score was handed over. The other calls go straight to the fake.
        onSubmit_();
        fake_.submitScore(leaderboardId, std::move(memberId), score, requester, std::move(done));
    }
    void listLeaderboard(std::int32_t leaderboardId, std::int32_t count, Behaviour& requester,
                         Done<ListLeaderboardResponse> done) override {
        fake_.listLeaderboard(leaderboardId, count, requester, std::move(done));
    }
    void fetchOwnRank(std::int32_t leaderboardId, Behaviour& requester, Done<OwnRankResponse> done) override {
        fake_.fetchOwnRank(leaderboardId, requester, std::move(done));
    }
    // Lets a test read the submissions the fake recorded; the reference lives as long as this
    // wrapper, which the services own once it is handed over.
    FakeGameBackend& fake() { return fake_; }

private:
    FakeGameBackend fake_;
    std::function<void()> onSubmit_;
};

/// The fake haptics with a look at the game at the moment of each call.
class ObservedHaptics final : public Haptics {
public:
    explicit ObservedHaptics(std::function<void()> onCall) : onCall_(std::move(onCall)) {}
    void constant(float amplitude, float frequency, float durationSeconds) override {
        // All three kinds of call are observed, so a death that vibrated through another kind
        // would be seen at its moment too.
        onCall_();
        fake_.constant(amplitude, frequency, durationSeconds);
    }
    void emphasis(float amplitude, float frequency) override {
        onCall_();
        fake_.emphasis(amplitude, frequency);
    }
    void playPreset(HapticPreset preset) override {
        onCall_();
        fake_.playPreset(preset);
    }
    FakeHaptics& fake() { return fake_; }

private:
    FakeHaptics fake_;
    std::function<void()> onCall_;
};

class DeathFixture : public RunFixture {
public:
    // beforeLoad runs when the RunFixture part is complete but the scene is not loaded yet, so
    // services and preferences set there are in place before the scene's components exist. It gets
    // the base type because this constructor has not finished. Left out, it is an empty function
    // and is skipped.
    explicit DeathFixture(const std::function<void(RunFixture&)>& beforeLoad = nullptr) {
        if (beforeLoad) {
            beforeLoad(*this);
        }
        loadJson("Death", json::parse(kDeathScene));
    }

    WallTouch& wallTouch() { return only<WallTouch>(); }
    PointTrigger& points() { return only<PointTrigger>(); }
    AudioSource& damageSound() { return component<AudioSource>("Rocket/DamageSound"); }
    Camera& camera() { return component<Camera>("Camera"); }

    // Collects the state from the live objects at the moment of the call. The observers call it
    // from inside the death sequence, the tests also between steps.
    RunState state() {
        RunState s;
        s.thrustersPlaying = component<ParticleSystem>("Rocket/Flame1").isPlaying() &&
                             component<ParticleSystem>("Rocket/Flame2").isPlaying() &&
                             component<ParticleSystem>("Rocket/Flame3").isPlaying();
        s.damageBurstPlaying = component<ParticleSystem>("Rocket/Burst").isPlaying();
        s.grappleActive = object("Rocket/Grapple").activeSelf();
        s.speed = only<Movement>().speed;
        s.shake = wallTouch().shake;
        s.deathScreenShown = object("Canvas/DeathScreen").activeSelf();
        s.damageSoundPlaying = damageSound().isPlaying();
        return s;
    }

    /// Flies on until the first wall contact; returns false when it never came.
    bool flyIntoTheWall() {
        // The wall's near face is at z 2.5 and the rocket's radius is 0.5, so contact comes after
        // 2 units, about 0.12 s at speed 17. Sixty frames leave plenty of room and still end the
        // loop if the rocket never arrives.
        for (int frame = 0; frame < 60; ++frame) {
            steps(1);
            // shake is set by the contact and still set afterwards, so it can tell just the first
            // contact; later ones go through touchTheWallAgain.
            if (wallTouch().shake) {
                return true;
            }
        }
        return false;
    }
    /// Takes the rocket off the wall for a step, then puts it against the wall again.
    void touchTheWallAgain() {
        // The step at z -5 ends the old contact; without it the rocket would stay in touch and no
        // new contact would begin. At z 2.2 it reaches to 2.7, 0.2 into the wall. With the speed
        // at 0 after the first contact, it does not fly on from where it is put.
        teleport("Rocket", Vector3(0, 0, -5));
        steps(1);
        teleport("Rocket", Vector3(0, 0, 2.2f));
        steps(1);
    }
};

TEST(Death, TheScoreIsSubmittedFirstAndTheVibrationComesLastWithEverythingElseDone) {
    // Declared before the fixture, so they outlive it and the callbacks that hold references to
    // them.
    std::optional<RunState> atSubmit;
    std::optional<RunState> atVibration;
    // The callbacks must exist before the scene loads, and so before the fixture is complete. They
    // hold a reference to this pointer, which is filled in once construction is over and before
    // the first step.
    DeathFixture* fixture = nullptr;
    ObservedBackend* backend = nullptr;
    ObservedHaptics* haptics = nullptr;
    DeathFixture f([&](RunFixture& r) {
        Services& services = Services::of(r.engine());
        auto observedBackend = std::make_unique<ObservedBackend>(services.queue(), [&] {
            // Keeps the first submission's picture, so a later one cannot replace it.
            if (!atSubmit) {
                atSubmit = fixture->state();
            }
        });
        auto observedHaptics = std::make_unique<ObservedHaptics>([&] { atVibration = fixture->state(); });
        // The raw pointers are taken before ownership moves to the services; the objects stay at
        // the same address and are valid while the services keep them.
        backend = observedBackend.get();
        haptics = observedHaptics.get();
        services.setBackend(std::move(observedBackend));
        services.setHaptics(std::move(observedHaptics));
    });
    fixture = &f;
    f.steps(1);
    f.points().PointScore = 7;
    // In field order: thrusters on, no burst, grapple on, speed 17, then no shake, death screen or
    // sound. At the wall each of the seven changes.
    const RunState flying{true, false, true, 17, false, false, false};
    EXPECT_EQ(f.state(), flying);

    ASSERT_TRUE(f.flyIntoTheWall());
    ASSERT_TRUE(atSubmit.has_value());
    EXPECT_EQ(*atSubmit, flying) << "the submission comes before any other step";
    ASSERT_TRUE(atVibration.has_value());
    const RunState over{false, true, false, 0, true, true, true};
    EXPECT_EQ(*atVibration, over) << "the vibration comes after every other step";
    EXPECT_EQ(f.state(), over);

    ASSERT_EQ(backend->fake().scoresSubmitted().size(), 1u);
    EXPECT_EQ(backend->fake().scoresSubmitted()[0].score, 7);
    EXPECT_EQ(backend->fake().scoresSubmitted()[0].leaderboardId, 9904);
    const HapticCall deathBuzz{HapticCall::Kind::Constant, 1.0f, 0.0f, 0.5f};
    EXPECT_EQ(haptics->fake().calls(), std::vector<HapticCall>{deathBuzz});
}

TEST(Death, ASecondContactSubmitsAgainWithoutVibratingOrRestartingTheSound) {
    DeathFixture f;
    f.steps(1);
    f.points().PointScore = 3;
    ASSERT_TRUE(f.flyIntoTheWall());
    // Two steps let the sound get past its start. Had the second contact restarted it, the time
    // read afterwards would be below this one.
    f.steps(2);
    const double heardBefore = f.damageSound().playbackTime();
    ASSERT_TRUE(f.damageSound().isPlaying());

    f.touchTheWallAgain();
    ASSERT_EQ(f.backend().scoresSubmitted().size(), 2u);
    EXPECT_EQ(f.backend().scoresSubmitted()[1].score, 3);
    EXPECT_EQ(f.haptics().calls().size(), 1u);
    EXPECT_TRUE(f.damageSound().isPlaying());
    EXPECT_GT(f.damageSound().playbackTime(), heardBefore) << "the damage sound went on, not from the start";

    // Once the sound has ended, the next contact plays it again.
    f.stepsFor(0.6);
    ASSERT_FALSE(f.damageSound().isPlaying());
    f.touchTheWallAgain();
    EXPECT_EQ(f.backend().scoresSubmitted().size(), 3u);
    EXPECT_TRUE(f.damageSound().isPlaying());
    EXPECT_EQ(f.haptics().calls().size(), 1u);
}

TEST(Death, TheVibrationPlaysOnlyWithHapticsSwitchedOn) {
    struct Case {
        std::optional<float> setting;
        std::size_t calls;
    };
    // A missing setting acts like 0 and vibrates; 1 and 0.5 both do not, so it is 0 that means
    // switched on.
    const Case cases[] = {{std::nullopt, 1}, {0.0f, 1}, {1.0f, 0}, {0.5f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? std::to_string(*c.setting) : std::string("no setting"));
        DeathFixture f([&](RunFixture& r) {
            if (c.setting) {
                r.prefs().setFloat(keys::kHapticFeedbackSetting, *c.setting);
            }
        });
        ASSERT_TRUE(f.flyIntoTheWall());
        EXPECT_EQ(f.haptics().calls().size(), c.calls);
    }
}

TEST(Death, TheCameraClosesInOnTenDegreesByOnePercentPerFrame) {
    DeathFixture f;
    ASSERT_TRUE(f.flyIntoTheWall());
    // Each frame takes 1% of the distance left to 10: 60 - 0.5 = 59.5, then 59.5 - 0.495 = 59.005.
    // After 1000 more frames 49.005 * 0.99^1000 leaves about 0.002 degrees, so the view gets close
    // to 10 without reaching it.
    EXPECT_FLOAT_EQ(f.camera().fieldOfView, 59.5f) << "one frame of zoom after the contact";
    f.steps(1);
    EXPECT_FLOAT_EQ(f.camera().fieldOfView, 59.005f);
    f.steps(1000);
    EXPECT_GT(f.camera().fieldOfView, 10.0f);
    EXPECT_LT(f.camera().fieldOfView, 10.01f);
}

TEST(Death, TheHighscoreIsKeptOnlyWhenBeaten) {
    struct Case {
        const char* name;
        std::optional<float> stored;
        float score;
        std::optional<float> expected;
    };
    // With no stored highscore a score of 0 does not even create the key. The last case stores -10
    // so that a negative score can win; -2.5 becomes -2, where rounding down would give -3.
    const Case cases[] = {
        {"a first run with no points writes nothing", std::nullopt, 0, std::nullopt},
        {"a first run with points writes them", std::nullopt, 3, 3.0f},
        {"an equal score leaves the highscore", 10.0f, 10, 10.0f},
        {"a lower score leaves the highscore", 20.0f, 12, 20.0f},
        {"a higher score replaces it", 5.0f, 12, 12.0f},
        {"the score is cut to a whole number", 5.0f, 12.9f, 12.0f},
        {"cut towards zero", -10.0f, -2.5f, -2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeathFixture f([&](RunFixture& r) {
            if (c.stored) {
                r.prefs().setFloat(keys::kHighscore, *c.stored);
            }
        });
        // The key's presence is checked first and apart from its value, since a missing key and a
        // stored 0 could read the same. A failed ASSERT leaves just this lambda.
        auto expectStored = [&] {
            ASSERT_EQ(f.hasPref(keys::kHighscore), c.expected.has_value());
            if (c.expected) {
                EXPECT_FLOAT_EQ(f.prefs().getFloat(keys::kHighscore), *c.expected);
            }
        };
        f.points().PointScore = c.score;
        ASSERT_TRUE(f.flyIntoTheWall());
        expectStored();
        // Further contacts of the same run change nothing.
        f.touchTheWallAgain();
        // The second contact brings the same score. For 12.9, which is above the stored 12,
        // cutting gives 12 again, so the stored value still holds.
        expectStored();
    }
}

TEST(Death, TheStingerIsUnlockedAtExactlyTwentyFivePoints) {
    constexpr const char* kScoreScene = R"({"objects": [
      {"name": "Rocket", "components": [{"type": "PointTrigger"}]},
      {"name": "Rewards", "components": [{"type": "PointReward"}]}]})";
    struct Case {
        std::vector<float> scores; ///< the score in successive frames
        bool unlocked;
    };
    // The unlock needs a frame in which the score is exactly 25: 24 then 26 skips it, while going
    // on to 26 and 27 does not take the unlock back.
    const Case cases[] = {
        {{23, 24}, false},
        {{24, 25}, true},
        {{24, 25, 26, 27}, true},
        {{24, 26}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("reaching " + std::to_string(c.scores.back()));
        RunFixture f;
        f.loadJson("Score", json::parse(kScoreScene));
        // One step per score, so that PointReward gets a frame with each value.
        for (float score : c.scores) {
            f.only<PointTrigger>().PointScore = score;
            f.steps(1);
        }
        EXPECT_EQ(f.hasPref(keys::kStingerBuy), c.unlocked);
        if (c.unlocked) {
            EXPECT_FLOAT_EQ(f.prefs().getFloat(keys::kStingerBuy), 2.0f);
        }
    }
}

} // namespace
} // namespace orbit::test
