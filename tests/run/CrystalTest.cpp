// Crystals: each crystal the rocket flies through adds 2 to the stored balance and goes; the pickup notice
// shows for 2 s from the pickup that showed it. Crystal slots show their crystal with even odds.

#include "RunFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/ui/Text.h"
#include "state/PrefKeys.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace orbit::test {
namespace {

using nlohmann::json;

// Two crystals overlap at the origin, so the rocket enters both in one step; a third sits apart.
constexpr const char* kCrystalScene = R"({"objects": [
  {"name": "Rocket", "tag": "Player", "position": [0, 0, -20],
   "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.5},
                  {"type": "CrystalTrigger", "CurrentCrystalText": "Notice", "GemPickup": "Rocket/Gem"}],
   "children": [{"name": "Gem", "components": [{"type": "AudioSource", "clip": "Crystal"}]}]},
  {"name": "Notice", "active": false},
  {"name": "PairA", "tag": "PlusCrystal", "position": [0, 0, 0],
   "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.5}, {"type": "CrystalDelete"}]},
  {"name": "PairB", "tag": "PlusCrystal", "position": [0, 0, 0.3],
   "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.5}, {"type": "CrystalDelete"}]},
  {"name": "Single", "tag": "PlusCrystal", "position": [20, 0, 0],
   "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.5}, {"type": "CrystalDelete"}]},
  {"name": "Counter",
   "components": [{"type": "Text", "text": "-"}, {"type": "Ctext", "CrystalQuantity": "Counter"}]}]})";

class CrystalTest : public RunTest {
protected:
    // Without a balance the key stays unset, which is not the same start as a stored 0. A given
    // balance is written before the scene loads, so that it is there from the first step.
    void load(std::optional<float> balance = std::nullopt) {
        if (balance) {
            prefs().setFloat(keys::kCrystal, *balance);
        }
        loadJson("Crystals", json::parse(kCrystalScene));
        steps(1);
    }
    bool exists(std::string_view path) { return scene().findObject(path) != nullptr; }
    bool noticeShown() { return object("Notice").activeSelf(); }
    float balance() { return prefs().getFloat(keys::kCrystal); }
    std::string counter() { return component<Text>("Counter").text; }
};

TEST_F(CrystalTest, TheFirstPickupWithNoBalanceWritesTwo) {
    load();
    EXPECT_EQ(counter(), "0");
    teleport("Rocket", Vector3(20, 0, 0));
    steps(1);
    EXPECT_FLOAT_EQ(balance(), 2.0f);
    EXPECT_FALSE(exists("Single")) << "the crystal goes in the contact that collects it";
    EXPECT_TRUE(noticeShown());
    EXPECT_TRUE(component<AudioSource>("Rocket/Gem").isPlaying());
    // The counter's text is given one more step to catch up with the stored balance.
    steps(1);
    EXPECT_EQ(counter(), "2");
}

TEST_F(CrystalTest, TwoCrystalsInOneStepAddFourAndStartOneNotice) {
    load(10);
    EXPECT_EQ(engine().routines().activeCount(), 0u);
    // z 0.15 is midway between the pair at 0 and 0.3. Each centre is 0.15 away, well under the 1.0
    // that the two radii add up to, so one step meets both: 10 + 2 + 2 = 14.
    teleport("Rocket", Vector3(0, 0, 0.15f));
    steps(1);
    EXPECT_FLOAT_EQ(balance(), 14.0f);
    EXPECT_FALSE(exists("PairA"));
    EXPECT_FALSE(exists("PairB"));
    EXPECT_TRUE(noticeShown());
    EXPECT_EQ(engine().routines().activeCount(), 1u) << "one notice routine for the two pickups";
}

TEST_F(CrystalTest, PickupsAddToTheBalanceAsStoredThisFrame) {
    load(10);
    // Another screen's spending between frames is what the next pickup adds to.
    prefs().setFloat(keys::kCrystal, 3);
    // 3 + 2 = 5 is expected at the end; a balance remembered from loading would give 12.
    steps(1);
    teleport("Rocket", Vector3(20, 0, 0));
    steps(1);
    EXPECT_FLOAT_EQ(balance(), 5.0f);
}

TEST_F(CrystalTest, ASecondPickupWhileTheNoticeShowsDoesNotExtendIt) {
    load();
    teleport("Rocket", Vector3(20, 0, 0));
    steps(1);
    ASSERT_TRUE(noticeShown());

    // The times count from the first pickup: 1.0 s and one step of 0.02 s to the second, 0.9 s
    // more makes 1.92 s, and 0.12 s more makes 2.04 s. Had the second pickup started the 2 s
    // again, the notice would still show then, until about 3.02 s.
    stepsFor(1.0);
    teleport("Rocket", Vector3(0, 0, 0.15f));
    steps(1);
    EXPECT_FLOAT_EQ(balance(), 6.0f);

    stepsFor(0.9); // 1.92 s after the first pickup
    EXPECT_TRUE(noticeShown());
    stepsFor(0.12);
    EXPECT_FALSE(noticeShown()) << "hidden 2 s after the pickup that showed it";
    // Reaches about 3.54 s, past the end that a notice timed from the second pickup would have
    // had, so it must not have come back either.
    stepsFor(1.5);
    EXPECT_FALSE(noticeShown());
}

TEST(CrystalSpawn, AboutHalfOfManySlotsShowTheirCrystalForTheSlotsLife) {
    constexpr int kSlots = 400;
    json objects = json::array();
    for (int i = 0; i < kSlots; ++i) {
        const std::string name = "Slot" + std::to_string(i);
        json slot = {{"name", name}};
        slot["components"] = json::array({{{"type", "CrystalSpawn"}, {"CrystalObj", name + "/Crystal"}}});
        slot["children"] = json::array({{{"name", "Crystal"}}});
        objects.push_back(slot);
    }
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RunFixture f;
        // Seeded before the scene loads, so that the slots' choices follow from the seed whenever
        // they are made.
        f.engine().random().setSeed(seed);
        json scene;
        scene["objects"] = objects;
        f.loadJson("Slots", scene);
        // Lists the slots in a fixed order, so the later comparison notices a slot that changed
        // even if the total stayed the same.
        auto shown = [&f] {
            std::vector<bool> result;
            for (int i = 0; i < kSlots; ++i) {
                result.push_back(f.object("Slot" + std::to_string(i) + "/Crystal").activeSelf());
            }
            return result;
        };
        f.steps(1);
        const std::vector<bool> first = shown();
        const auto count = std::count(first.begin(), first.end(), true);
        // The limits are 160 and 240. Even odds over 400 slots give 200 on average with a standard
        // deviation of 10, so both limits lie four deviations out.
        EXPECT_GT(count, kSlots * 2 / 5);
        EXPECT_LT(count, kSlots * 3 / 5);
        f.steps(20);
        EXPECT_EQ(shown(), first) << "each slot keeps its choice";
    }
}

} // namespace
} // namespace orbit::test
