#pragma once
// The shipped scene "Main" played through the headless runner with the fake HTTP client standing in for
// the server clock: the daily-reward button of the main menu, the shared TimeManager and the settings
// panel's server-time line.

#include "fakes/FakeHttpClient.h"
#include "fakes/script/ServiceActions.h"
#include "online/DailyReward.h"
#include "online/TimeManager.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldJson.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/PrefKeys.h"
#include "support/EngineFixture.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace orbit::test {

inline constexpr const char* kDaily = "Canvas/Menu/MainMenu/DailyReward";
inline constexpr const char* kClaimButton = "Canvas/Menu/MainMenu/DailyReward/ClaimButton";

class ServerClockScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    ServerClockScene() { start(); }

    /// Closes the game and opens it again on the same saved preferences.
    void restart() {
        engine_->quit();
        runner_.reset();
        engine_.reset();
        start();
    }
    /// A claim stored earlier: the server time of day and date number of that claim.
    void claimedEarlier(const std::string& time, std::int32_t date) {
        prefs().setString(keys::kTimer, time);
        prefs().setInt(keys::kDate, date);
    }

    void loadMain() {
        const Status status = engine_->scenes().loadNow("Main");
        ASSERT_TRUE(status) << status.error();
    }
    /// Script lines for the runner, run from its next frame on ("at" counts from the runner's first frame).
    void script(const std::string& lines) { ASSERT_TRUE(runner_->loadScript(lines)); }
    std::uint64_t nextFrame() const { return runner_->frame(); }
    void frames(std::uint64_t count) { ASSERT_TRUE(runner_->run(count)); }
    /// Frames for at least `seconds` of game time.
    void play(double seconds) {
        const auto count = static_cast<std::uint64_t>(seconds / runner_->frameSeconds()) + 1;
        frames(count);
    }
    /// Clicks the claim button as the runner's "click" does, then runs a frame.
    void claim() {
        script(R"({"at": )" + std::to_string(nextFrame()) + R"(, "do": "click", "object": ")" + kClaimButton +
               "\"}\n");
        frames(1);
    }
    /// The server clock answers every GET waiting for it with `body`; the answers arrive in the next frame.
    void serverSays(const std::string& body) {
        ASSERT_GT(http().waiting(), 0u) << "nobody asked the clock";
        while (http().waiting() > 0) {
            http().answerBody(body);
        }
        frames(2);
    }
    void serverDown() {
        ASSERT_GT(http().waiting(), 0u) << "nobody asked the clock";
        while (http().waiting() > 0) {
            http().answerError("Couldn't connect to server");
        }
        frames(2);
    }

    FakeHttpClient& http() { return dynamic_cast<FakeHttpClient&>(Services::of(*engine_).http()); }
    PreferenceStore& prefs() { return engine_->prefs(); }
    Engine& engine() { return *engine_; }
    std::size_t logged(std::string_view line) const { return engine_->log().count(line); }
    std::size_t loggedStartingWith(std::string_view prefix) const {
        std::size_t found = 0;
        for (const LogLine& line : engine_->log().lines()) {
            found += line.text.starts_with(prefix) ? 1 : 0;
        }
        return found;
    }

    GameObject& object(std::string_view path) {
        GameObject* found = engine_->scene().findObject(path);
        if (found == nullptr) {
            throw std::runtime_error("no object " + std::string(path));
        }
        return *found;
    }
    std::string label() { return object(std::string(kDaily) + "/Status").getComponent<Text>()->text; }
    Button& claimButton() { return *object(kClaimButton).getComponent<Button>(); }
    std::string picture() { return object(kClaimButton).getComponent<Image>()->sprite.name(); }
    float fill() { return object(std::string(kDaily) + "/Progress").getComponent<Image>()->fillAmount(); }
    DailyReward& reward() { return *object(kDaily).getComponent<DailyReward>(); }
    /// A registered field of the daily reward, as the state dump shows it.
    nlohmann::json rewardField(std::string_view name) {
        DailyReward& component = reward();
        const FieldInfo* field = component.type()->findField(name);
        EXPECT_NE(field, nullptr) << name;
        nlohmann::json value;
        if (field != nullptr) {
            fieldToJson(*field, field->address(component), value);
        }
        return value;
    }

private:
    void start() {
        EngineConfig config;
        config.prefsFile = saves_.path() / "prefs.json";
        engine_ = makeTestEngine(std::move(config));
        runner_ = std::make_unique<HeadlessRunner>(*engine_);
        addServiceActions(*runner_); // the runner's scripted answers ("http"), as orbitsling-sim has them
    }

    TempDir saves_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<HeadlessRunner> runner_;
};

} // namespace orbit::test
