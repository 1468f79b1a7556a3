// The shipped "Playground" played for a minute by the built orbitsling-sim, with the car driven about
// and into the walls: every body is still inside the arena, the crates stand upright on the planets and
// the attractors have pulled together into one clump without flying apart.

#include "platform/Quaternion.h"
#include "platform/Vector3.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace orbit::test {
namespace {

using json = nlohmann::json;

constexpr int kOneMinute = 3600; // frames at the runner's 1/60 s
// The arena's walls stand at x and z = +-30; the planets float about 7 m up.
constexpr float kArena = 30.0f;
constexpr float kFloor = -1.0f;
constexpr float kCeiling = 24.0f;

std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

Vector3 vec(const json& value) {
    return {value.at(0).get<float>(), value.at(1).get<float>(), value.at(2).get<float>()};
}

bool hasComponent(const json& object, const std::string& type) {
    for (const json& component : object.at("components")) {
        if (component.at("type") == type) {
            return true;
        }
    }
    return false;
}

std::string keyEvent(int frame, const char* action, const char* key) {
    return json{{"at", frame}, {"do", action}, {"key", key}}.dump() + "\n";
}

/// Full ahead, and every 8 s a second's reverse and turn, alternately left and right: the car runs into
/// the walls again and again and backs off them.
std::string drivingScript() {
    std::string script = keyEvent(1, "key_down", "up");
    for (int start = 240, turn = 0; start < kOneMinute; start += 480, ++turn) {
        const char* side = turn % 2 == 0 ? "left" : "right";
        script += keyEvent(start, "key_up", "up") + keyEvent(start, "key_down", "down") +
                  keyEvent(start + 60, "key_up", "down") + keyEvent(start + 60, "key_down", side) +
                  keyEvent(start + 120, "key_up", side) + keyEvent(start + 120, "key_down", "up");
    }
    return script;
}

/// One minute of the playground, played once for all the tests below; its end state from the dump.
class PlaygroundScenarioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<TempDir>();
        folder_->write("drive.jsonl", drivingScript());
        const std::filesystem::path dumpFile = folder_->path() / "dump.json";
        const std::string command = quoted(ORBIT_SIM_PATH) + " --data " + quoted(ORBIT_DATA_DIR) +
                                    " --scene Playground --offline --frames " + std::to_string(kOneMinute) +
                                    " --script " + quoted(folder_->path() / "drive.jsonl") + " --dump " +
                                    quoted(dumpFile) + " 2> " + quoted(folder_->path() / "stderr.txt");
        const int status = std::system(command.c_str());
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(dumpFile);
        dump_ = in ? json::parse(in, nullptr, false) : json();
    }
    static void TearDownTestSuite() { folder_.reset(); }

    void SetUp() override {
        ASSERT_EQ(exitCode_, 0);
        ASSERT_TRUE(dump_.is_object());
        ASSERT_EQ(dump_.at("scene"), "Playground");
    }

    static const json& object(const std::string& path) {
        for (const json& each : dump_.at("objects")) {
            if (each.at("path") == path) {
                return each;
            }
        }
        throw std::runtime_error("no object " + path + " in the dump");
    }

    static inline std::unique_ptr<TempDir> folder_;
    static inline int exitCode_ = -1;
    static inline json dump_;
};

TEST_F(PlaygroundScenarioTest, AMinuteOfPlayKeepsEveryBodyInTheArena) {
    int bodies = 0;
    for (const json& each : dump_.at("objects")) {
        if (!hasComponent(each, "Rigidbody")) {
            continue;
        }
        ++bodies;
        const Vector3 p = vec(each.at("position"));
        const std::string path = each.at("path");
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << path;
        EXPECT_LT(std::abs(p.x), kArena) << path;
        EXPECT_LT(std::abs(p.z), kArena) << path;
        EXPECT_GT(p.y, kFloor) << path;
        EXPECT_LT(p.y, kCeiling) << path;
    }
    EXPECT_GE(bodies, 12) << "the car, five crates and six attractors";

    const Vector3 car = vec(object("HoverCar").at("position"));
    EXPECT_GT(car.y, 0.5f) << "the car still hovers";
    EXPECT_LT(car.y, 3.0f);

    for (const json& log : dump_.at("log")) {
        EXPECT_EQ(log.at("level"), "info") << log.at("text");
    }
}

TEST_F(PlaygroundScenarioTest, TheCratesStandUprightOnThePlanets) {
    struct Planet {
        Vector3 centre;
        float radius;
    };
    const Planet planets[] = {{vec(object("Planets/PlanetA").at("position")), 3.0f},
                              {vec(object("Planets/PlanetB").at("position")), 2.0f}};
    for (int i = 1; i <= 5; ++i) {
        const std::string path = "Planets/Crate" + std::to_string(i);
        const json& crate = object(path);
        const Vector3 p = vec(crate.at("position"));
        const Planet* on = nullptr;
        for (const Planet& planet : planets) {
            if (std::abs(Vector3::Distance(p, planet.centre) - (planet.radius + 0.3f)) < 0.25f) {
                on = &planet;
            }
        }
        ASSERT_NE(on, nullptr) << path << " rests on no planet";
        const Vector3 up = Quaternion::Euler(vec(crate.at("rotation"))) * Vector3::Up();
        EXPECT_GT(Vector3::Dot(up, (p - on->centre).normalized()), 0.98f) << path << " is not upright";
    }
}

TEST_F(PlaygroundScenarioTest, TheAttractorsHavePulledTogetherIntoOneClump) {
    std::vector<Vector3> at;
    for (int i = 1; i <= 6; ++i) {
        at.push_back(vec(object("Attractors/Attractor" + std::to_string(i)).at("position")));
    }
    for (const Vector3& a : at) {
        for (const Vector3& b : at) {
            EXPECT_LT(Vector3::Distance(a, b), 3.0f);
        }
    }
}

} // namespace
} // namespace orbit::test
