/*
 * Sets up a game's settings, preferences and scene, then drives them one frame at a time until
 * quit. Each frame turns the caller's seconds into scaled game time, and fixed steps then run
 * until fixed time has caught up with it. The systems' hooks run between the scene's own passes,
 * in the order the systems were added, and read the Time object that frame() updates first. After
 * quit() further frames do nothing.
 */
#include "platform/scene/Engine.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace orbit {

Engine::Engine(EngineConfig config)
    : dataDir_(config.dataDir.empty() ? std::filesystem::path(ORBIT_DATA_DIR) : config.dataDir),
      realClock_(std::move(config.realClock)), random_(config.seed), prefs_(log_),
      routines_(time_, registry_, log_) {
    const std::filesystem::path settingsFile = dataDir_ / "resources" / "ProjectSettings.json";
    for (const std::string& problem : settings_.load(settingsFile)) {
        log_.error(problem);
    }
    // Applied after the file is loaded, so a configured server wins over the project setting.
    if (!config.serverUrl.empty()) {
        settings_.overrideServer(std::move(config.serverUrl));
    }
    time_.setFixedDeltaTime(settings_.fixedTimestep);
    if (!config.prefsFile.empty()) {
        prefs_.open(config.prefsFile);
    }
    scene_ = std::make_unique<Scene>(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
    // Routine frames refer to components; end them while the components still exist.
    routines_.stopAll();
    scenes_.reset();
    scene_.reset();
}

double Engine::realNow() const {
    if (realClock_) {
        return realClock_();
    }
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

void Engine::frame(float deltaSeconds) {
    if (quit_) {
        return;
    }
    // A clock fault that yields NaN would otherwise poison game time for good; count it as no time.
    const float frameTime =
        std::isnan(deltaSeconds) || timePaused_ ? 0.0f : std::clamp(deltaSeconds, 0.0f, Time::kMaxFrameTime);
    const float delta = frameTime * time_.timeScale_;
    ++time_.frameCount_;
    time_.deltaTime_ = delta;
    // Unscaled time skips the time scale but not the clamp or the pause, so it is zero in a paused
    // frame.
    time_.unscaledDeltaTime_ = frameTime;
    time_.time_ += delta;

    scenes_->applyPending();
    for (auto& system : systems_) {
        system->frameStart(*this);
    }
    scene_->runStarts();

    // Fixed steps catch up with game time; the small tolerance keeps 0.02 s steps from slipping a frame.
    const double step = time_.fixedDeltaTime_;
    int stepsThisFrame = 0;
    // From zero with 0.02 s steps, a 0.05 s frame runs two steps and leaves 0.01 s for later
    // frames.
    while (time_.fixedTime_ + step <= time_.time_ + 1e-9) {
        if (stepsThisFrame == Time::kMaxFixedStepsPerFrame) {
            // A frame that cannot keep up drops the backlog instead of owing ever more steps to the next.
            const double behind = time_.time_ - time_.fixedTime_;
            // Skips whole steps only: 0.05 s behind with 0.02 s steps moves fixed time on by 0.04,
            // and the 0.01 remainder still counts.
            time_.fixedTime_ += std::floor((behind + 1e-9) / step) * step;
            if (!reportedDroppedSteps_) {
                reportedDroppedSteps_ = true;
                log_.warning("physics cannot keep up: more than " +
                             std::to_string(Time::kMaxFixedStepsPerFrame) +
                             " fixed steps were due in one frame, the time left over is dropped");
            }
            break;
        }
        ++stepsThisFrame;
        // Moved on first, so that FixedUpdate and physics see the time of the step they run.
        time_.fixedTime_ += step;
        time_.inFixedStep_ = true;
        scene_->runFixedUpdate();
        for (auto& system : systems_) {
            system->physicsStep(*this, time_.fixedDeltaTime_);
        }
        time_.inFixedStep_ = false;
    }

    for (auto& system : systems_) {
        system->pointerEvents(*this);
    }
    scene_->runUpdate();
    routines_.tick();
    scene_->runLateUpdate();
    scene_->runRemovals(time_.time_);
    for (auto& system : systems_) {
        system->frameEnd(*this);
    }
    // Paced by the real clock, so saving goes on while game time is paused.
    prefs_.tick(realNow());
}

void Engine::quit() {
    if (quit_) {
        return;
    }
    // Set before the callbacks, so a quit() made from inside one returns at once.
    quit_ = true;
    scene_->runApplicationQuit();
    prefs_.flush();
}

void Engine::notifySceneUnloading() {
    for (auto& system : systems_) {
        system->sceneUnloading(*this);
    }
}

void Engine::notifySceneLoaded() {
    for (auto& system : systems_) {
        system->sceneLoaded(*this);
    }
}

} // namespace orbit
