#pragma once
/// One running game: its scene, time, random source, log, preference store,
/// routines and engine systems, and the frame loop that drives them. Several
/// engines may exist side by side (tests do); they share nothing.
/// A new engine has no systems: whoever creates it adds them (the game's
/// standard set is addStandardSystems) before the first frame.
///
/// Frame order: apply a pending scene load; frame-start systems (service
/// answers); Start for components not yet started; the fixed steps that are
/// due (each: FixedUpdate, physics step, contact events); pointer events;
/// Update; routines whose wait is over; LateUpdate; removals due; frame-end
/// systems. Drawing follows outside the engine.

#include "platform/EntityId.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/ProjectSettings.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/EngineSystem.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace orbit {

class Scene;
class SceneManager;

struct EngineConfig {
    std::filesystem::path dataDir;     ///< holds scenes/ and resources/; empty: the build's data folder
    std::filesystem::path prefsFile;   ///< the preference file; empty: preferences live in memory only
    std::uint64_t seed = 1;            ///< seed of the random draws
    std::function<double()> realClock; ///< monotonic seconds for save pacing; empty: the steady clock
    std::string serverUrl;             ///< the game server (backend and clock); empty: the project setting
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// Runs one frame that advances game time by `deltaSeconds` (clamped to [0, 1/3]).
    void frame(float deltaSeconds);
    /// Runs OnApplicationQuit on active components and saves the preferences. Runs once.
    void quit();
    bool hasQuit() const { return quit_; }

    /// While paused, frames still run but advance game time by nothing (a full-screen advert is up).
    void setTimePaused(bool paused) { timePaused_ = paused; }
    bool timePaused() const { return timePaused_; }

    Log& log() { return log_; }
    PreferenceStore& prefs() { return prefs_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    EntityRegistry& registry() { return registry_; }
    RoutineScheduler& routines() { return routines_; }
    const ProjectSettings& settings() const { return settings_; }
    Scene& scene() { return *scene_; }
    SceneManager& scenes() { return *scenes_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    /// Adds an engine system; the engine owns it. Systems run in the order added.
    template <typename T> T& addSystem(std::unique_ptr<T> system) {
        T& added = *system;
        systemTypes_.emplace_back(typeid(T));
        systems_.push_back(std::move(system));
        return added;
    }
    /// The system of exactly type T, or nullptr.
    template <typename T> T* findSystem() const {
        for (std::size_t i = 0; i < systems_.size(); ++i) {
            if (systemTypes_[i] == typeid(T)) {
                return static_cast<T*>(systems_[i].get());
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }

    /// Called by the scene manager just before a load removes the objects.
    void notifySceneUnloading();
    /// Called by the scene manager after a load replaced the objects.
    void notifySceneLoaded();

private:
    double realNow() const;

    std::filesystem::path dataDir_;
    std::function<double()> realClock_;
    Log log_;
    EntityRegistry registry_;
    Time time_;
    bool timePaused_ = false; ///< before the systems, which may resume time as they are destroyed
    Random random_;
    ProjectSettings settings_;
    PreferenceStore prefs_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<std::type_index> systemTypes_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<SceneManager> scenes_;
    bool quit_ = false;
    bool reportedDroppedSteps_ = false; ///< the log says once that fixed steps could not keep up
};

} // namespace orbit
