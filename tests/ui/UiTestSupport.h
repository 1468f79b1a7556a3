#pragma once
// Shared pieces of the input and interface tests: an engine fixture that loads one scene and finds things
// in it, and small components that record what the input system tells them.

#include "platform/input/Input.h"
#include "platform/input/ScreenSize.h"
#include "platform/pointer/PointerDispatcher.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiState.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace orbit::test {

/// What a component saw of the pointer in one Update.
struct PointerSample {
    bool down = false;
    bool up = false;
    bool held = false;

    friend bool operator==(const PointerSample&, const PointerSample&) = default;
};

/// Records, in every Update, the primary button's edges and held state, the same for one key, and
/// whether the pointer is over the interface.
class InputSampler : public Behaviour {
public:
    std::string key = "space"; ///< the key whose state is recorded
    std::vector<PointerSample> samples;
    std::vector<PointerSample> keySamples;
    std::vector<bool> overUi;

    void Update() override;
    static void Describe(TypeBuilder<InputSampler>& type);
};

/// Logs "<label>:down" / "<label>:up" for pointer presses on its object's collider, and "<label>:update".
class PointerRecorder : public Behaviour {
public:
    std::string label = "pointer"; ///< prefix of the logged lines
    bool destroyOnDown = false;    ///< removes its own object at once when pressed

    void OnPointerDown() override;
    void OnPointerUp() override;
    void Update() override;
    static void Describe(TypeBuilder<PointerRecorder>& type);
};

/// A target for click bindings: logs "<label>:<method>" so tests can read the order of calls.
class ClickTarget : public Behaviour {
public:
    std::string label = "target"; ///< prefix of the logged lines
    int clicks = 0;               ///< Count() calls
    std::string lastText;         ///< the last text passed to Take()

    void Count();
    void Take(std::string text);
    static void Describe(TypeBuilder<ClickTarget>& type);
};

/// An engine with one loaded scene, plus lookups into it.
class UiFixture : public EngineFixture {
public:
    /// Loads the scene and runs one frame so every component has started.
    void loadScene(std::string_view json);
    Input& input();
    UiState& ui() { return *UiState::of(engine()); }
    ScreenSize& screen() { return *ScreenSize::of(engine()); }
    PointerDispatcher& pointer() { return *PointerDispatcher::of(engine()); }
    GameObject& object(std::string_view path);
    template <typename T> T& component(std::string_view path) {
        T* found = object(path).getComponent<T>();
        if (found == nullptr) {
            ADD_FAILURE() << "no such component on " << path;
            throw std::runtime_error("missing component");
        }
        return *found;
    }
    /// Lines written to the log with a given prefix, in order.
    std::vector<std::string> calls(std::string_view prefix) const { return linesStartingWith(prefix); }
};

} // namespace orbit::test
