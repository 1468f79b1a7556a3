#pragma once
// An engine on the game's own data folder, so tests play the real generated scenes (the menu of "Main",
// the shops, the leaderboard, the haptics screens) with preferences in memory and the fake services.
// Presses in the 3D view go through the input system and the physics pick, as a finger's would.

#include "fakes/FakeHaptics.h"
#include "fakes/FakeUrlOpener.h"
#include "platform/input/Input.h"
#include "platform/input/ScreenSize.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiState.h"
#include "support/TestEngine.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orbit::test {

class GameScenes : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    /// Starts over with a new engine and an empty preference store, as on a fresh install.
    void freshInstall() { engine_ = makeTestEngine(); }
    Engine& engine() { return *engine_; }

    /// Loads a scene of the game now; the test fails at once when it does not load.
    void load(std::string_view name) {
        const Status status = engine().scenes().loadNow(name);
        ASSERT_TRUE(status) << status.error();
    }
    void frames(int count, float seconds = kFrame) {
        for (int i = 0; i < count; ++i) {
            engine().frame(seconds);
        }
    }
    /// Frames until at least `seconds` of game time have passed.
    void play(float seconds) { frames(static_cast<int>(seconds / kFrame) + 1); }

    Scene& scene() { return engine().scene(); }
    PreferenceStore& prefs() { return engine().prefs(); }
    Input& input() { return *Input::of(engine()); }
    UiState& ui() { return *UiState::of(engine()); }
    ScreenSize& screen() { return *ScreenSize::of(engine()); }
    float pref(std::string_view key) { return prefs().getFloat(key); }
    /// Whether the key was ever written (a key left alone reads 0 too).
    bool written(std::string_view key) {
        for (const PreferenceStore::Entry& entry : prefs().entries()) {
            if (entry.key == key) {
                return true;
            }
        }
        return false;
    }

    GameObject& object(std::string_view path) {
        GameObject* found = scene().findObject(path);
        EXPECT_NE(found, nullptr) << path;
        if (found == nullptr) {
            throw std::runtime_error("no object " + std::string(path));
        }
        return *found;
    }
    template <typename T> T& component(std::string_view path) {
        T* found = object(path).getComponent<T>();
        if (found == nullptr) {
            throw std::runtime_error(std::string(path) + " lacks the component asked for");
        }
        return *found;
    }
    template <typename T> T& only() {
        T* found = scene().findObjectOfType<T>();
        if (found == nullptr) {
            throw std::runtime_error("no such component in the scene");
        }
        return *found;
    }
    Vector3 position(std::string_view path) { return object(path).transform().position(); }

    /// Where the main camera sees an object's collider, in screen pixels.
    Vector2 pixelOf(std::string_view path) {
        GameObject& target = object(path);
        const Collider* collider = target.getComponent<Collider>();
        const Vector3 aim = collider != nullptr ? target.transform().transformPoint(collider->shape().center)
                                                : target.transform().position();
        const Vector3 point = Camera::main(scene())->worldToScreenPoint(aim, screen().pixels());
        return {point.x, point.y};
    }
    /// A tap (press and release) on an object in the 3D view, fed before the next frame.
    void tap(std::string_view path) {
        const Vector2 pixel = pixelOf(path);
        input().pointerPressed(pixel);
        input().pointerReleased(pixel);
    }
    /// A click on an on-screen button, as the headless runner's "click" makes it.
    bool click(std::string_view path) { return component<Button>(path).click(); }

    FakeHaptics& haptics() { return dynamic_cast<FakeHaptics&>(Services::of(engine()).haptics()); }
    FakeUrlOpener& urls() { return dynamic_cast<FakeUrlOpener&>(Services::of(engine()).urlOpener()); }

private:
    std::unique_ptr<Engine> engine_ = makeTestEngine(); // the game's data, preferences in memory
};

/// Component-wise closeness of two points.
inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    const Vector3 d = actual - expected;
    if (std::abs(d.x) <= tolerance && std::abs(d.y) <= tolerance && std::abs(d.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << tolerance
           << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

} // namespace orbit::test
