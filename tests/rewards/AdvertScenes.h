#pragma once
// The game's shipped scenes played through the headless runner, with the fake advertising client answered
// by the runner's own "ads" action, as a script would: a run that ends at the first wall (nobody steers),
// the death screen with its advert offer, restarts, and the rocket shop's Apollo advert.

#include "fakes/FakeAdsClient.h"
#include "fakes/script/ServiceActions.h"
#include "platform/Log.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldJson.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace orbit::test {

inline constexpr const char* kOffer = "Canvas/DeathScreen/AdOffer";
inline constexpr const char* kDeathScreen = "Canvas/DeathScreen";

class AdvertScenes : public ::testing::Test {
protected:
    /// A fresh install of the game with random draws from `seed`.
    void install(std::uint64_t seed = 1) {
        runner_.reset();
        EngineConfig config;
        config.seed = seed;
        engine_ = makeTestEngine(std::move(config));
        runner_ = runnerWithFakeActions(*engine_);
    }
    void load(std::string_view name) {
        const Status status = engine().scenes().loadNow(name);
        ASSERT_TRUE(status) << status.error();
    }

    /// Runs one script action before the next frame, and that frame.
    void act(nlohmann::json line) {
        line["at"] = 0;
        const Status loaded = runner_->loadScript(line.dump());
        ASSERT_TRUE(loaded) << loaded.error();
        frames(1);
    }
    /// Runs several script actions before the same frame, in order, and that frame.
    void actTogether(std::vector<nlohmann::json> lines) {
        std::string script;
        for (nlohmann::json& line : lines) {
            line["at"] = 0;
            script += line.dump() + "\n";
        }
        const Status loaded = runner_->loadScript(script);
        ASSERT_TRUE(loaded) << loaded.error();
        frames(1);
    }
    void frames(int count) {
        const Status status = runner_->run(static_cast<std::uint64_t>(count));
        ASSERT_TRUE(status) << status.error();
    }
    /// The advertising client answers as a script tells it (listener: loaded, complete, show_failed...).
    void answer(nlohmann::json fields) {
        fields["do"] = "ads";
        act(std::move(fields));
    }
    void click(std::string_view path) { act({{"do", "click"}, {"object", path}}); }
    void setField(std::string_view path, std::string_view type, std::string_view field,
                  nlohmann::json value) {
        act({{"do", "set_field"}, {"object", path}, {"component", type}, {"field", field}, {"value", value}});
    }

    /// From the menu of "Main" to the death screen: play, start, and fly into the first wall.
    void playUntilDeath() {
        click("Canvas/Menu/MainMenu/PlayButton");
        click("Canvas/StartScreen/StartButton");
        for (int i = 0; i < 1200 && !object(kDeathScreen)->activeSelf(); ++i) {
            frames(1);
        }
        ASSERT_TRUE(object(kDeathScreen)->activeSelf()) << "the run never ended";
        frames(1); // the death screen's first frame: its components start
    }
    /// The death screen's restart button, then the reloaded scene's first two frames.
    void restart() {
        click("Canvas/DeathScreen/RestartButton");
        frames(2);
    }

    Engine& engine() { return *engine_; }
    HeadlessRunner& runner() { return *runner_; }
    /// A registered field of the component `type` on the object at `path`, as the state dump shows it.
    nlohmann::json field(std::string_view path, std::string_view type, std::string_view name) {
        GameObject* holder = object(path);
        if (holder == nullptr) {
            ADD_FAILURE() << "no object " << path;
            return {};
        }
        for (const auto& component : holder->components()) {
            if (component->typeName() == type) {
                const FieldInfo* info = component->type()->findField(name);
                nlohmann::json value;
                fieldToJson(*info, info->address(*component), value);
                return value;
            }
        }
        ADD_FAILURE() << path << " has no " << type;
        return {};
    }
    float randomizerField(std::string_view name) {
        return field("GameManager", "RewardRandomizer", name).get<float>();
    }
    GameObject* object(std::string_view path) { return engine().scene().findObject(path); }
    float pref(std::string_view key) { return engine().prefs().getFloat(key); }
    void setPref(std::string_view key, float value) { engine().prefs().setFloat(key, value); }
    FakeAdsClient& ads() { return dynamic_cast<FakeAdsClient&>(Services::of(engine()).ads()); }
    std::size_t requestsOf(AdsRequestRecord::Kind kind) {
        std::size_t count = 0;
        for (const AdsRequestRecord& request : ads().requests()) {
            count += request.kind == kind ? 1 : 0;
        }
        return count;
    }
    std::size_t logCount(std::string_view line) { return engine().log().count(line); }
    std::size_t listeners(std::string_view path) {
        return object(path)->getComponent<Button>()->listenerCount();
    }

private:
    static std::unique_ptr<HeadlessRunner> runnerWithFakeActions(Engine& engine) {
        auto runner = std::make_unique<HeadlessRunner>(engine);
        addServiceActions(*runner);
        return runner;
    }

    std::unique_ptr<Engine> engine_ = makeTestEngine();
    std::unique_ptr<HeadlessRunner> runner_ = runnerWithFakeActions(*engine_);
};

} // namespace orbit::test
