#pragma once
// Shared pieces of the run's scenario tests: an engine fixture with small helpers to reach objects, the
// input, the fake services and the private fields a scene file or script can set, plus frames that run
// exactly one physics step each, so contacts land in a known frame.

#include "fakes/FakeGameBackend.h"
#include "fakes/FakeHaptics.h"
#include "platform/PreferenceStore.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/FieldJson.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Transform.h"
#include "platform/services/Services.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orbit::test {

/// The physics step of the project's settings; a frame of this length runs exactly one step.
inline constexpr float kStep = 0.02f;

class RunFixture : public EngineFixture {
public:
    /// Adds a scene given as JSON and loads it now; a scene that does not load fails the test.
    void loadJson(const std::string& name, const nlohmann::json& scene) {
        addScene(name, scene.dump());
        const Status status = engine().scenes().loadNow(name);
        ASSERT_TRUE(status) << status.error();
    }

    /// Frames of one physics step each.
    void steps(int count) { frames(count, kStep); }
    /// Frames of one physics step each, for at least `seconds` of game time.
    void stepsFor(double seconds) { steps(static_cast<int>(seconds / kStep + 0.5)); }

    /// An object by path; throws when it is missing, so a broken fixture fails loudly.
    GameObject& object(std::string_view path) {
        GameObject* found = scene().findObject(path);
        if (found == nullptr) {
            throw std::runtime_error("no object " + std::string(path));
        }
        return *found;
    }
    template <typename T> T& component(std::string_view path) {
        T* found = object(path).getComponent<T>();
        if (found == nullptr) {
            throw std::runtime_error("no such component on " + std::string(path));
        }
        return *found;
    }
    /// The one instance of a component type in the scene.
    template <typename T> T& only() {
        T* found = scene().findObjectOfType<T>();
        if (found == nullptr) {
            throw std::runtime_error("no instance of the component in the scene");
        }
        return *found;
    }
    /// Moves an object with a body by code, as a teleport: the body follows at the next step, at rest.
    void teleport(std::string_view path, Vector3 position) {
        GameObject& moved = object(path);
        moved.transform().setPosition(position);
        if (auto* body = moved.getComponent<Rigidbody>()) {
            body->setVelocity(Vector3());
            body->setAngularVelocity(Vector3());
        }
    }

    Input& input() { return *Input::of(engine()); }
    FakeGameBackend& backend() { return dynamic_cast<FakeGameBackend&>(Services::of(engine()).backend()); }
    FakeHaptics& haptics() { return dynamic_cast<FakeHaptics&>(Services::of(engine()).haptics()); }
    PreferenceStore& prefs() { return engine().prefs(); }
    /// Whether a preference key has been written at all.
    bool hasPref(std::string_view key) {
        for (const PreferenceStore::Entry& entry : prefs().entries()) {
            if (entry.key == key) {
                return true;
            }
        }
        return false;
    }

    /// Sets a registered field the way scene files and scripts do (private fields included).
    void setField(Behaviour& target, std::string_view field, const nlohmann::json& value) {
        const Status status = setFieldFromJson(engine(), target, field, value);
        ASSERT_TRUE(status) << status.error();
    }
    /// Reads a registered field as the state dump shows it.
    nlohmann::json field(Behaviour& target, std::string_view name) {
        const FieldInfo* info = target.type() != nullptr ? target.type()->findField(name) : nullptr;
        if (info == nullptr) {
            throw std::runtime_error("no field " + std::string(name));
        }
        nlohmann::json value;
        fieldToJson(*info, info->address(target), value);
        return value;
    }
};

/// A fixture usable with TEST_F.
class RunTest : public ::testing::Test, protected RunFixture {};

} // namespace orbit::test
