#pragma once
/// Game time as the frame loop advances it. During a fixed step, deltaTime()
/// reads the fixed step length and time() the time of that step.

#include <cmath>
#include <cstdint>

namespace orbit {

class Time {
public:
    /// Seconds of game time since the engine started (the current fixed step's time inside a fixed step).
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    /// Seconds the current frame advanced game time by (the fixed step length inside a fixed step).
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    /// Seconds the current frame took on the frame clock, whatever the time scale (interface motion uses it).
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Length of one physics step in seconds (0.02 unless the project settings say otherwise).
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds > 0.0f ? seconds : fixedDeltaTime_; }
    /// How fast game time runs against the frame clock: 1 normal, 0 paused. Frames still run at a scale of
    /// 0, but game time, fixed steps and timed waits stand still.
    float timeScale() const { return timeScale_; }
    /// Sets the time scale; values that are negative, above kMaxTimeScale or not finite are refused (false)
    /// and change nothing.
    bool setTimeScale(float scale);
    /// Game time of the last fixed step.
    double fixedTime() const { return fixedTime_; }
    /// Number of frames begun so far (the first frame is 1).
    std::uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    /// The longest a single frame may advance game time, so a stall never causes a burst of steps.
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;
    /// The fastest game time may run: a hundred times the frame clock already drops most fixed steps, and
    /// beyond it one frame's time is longer than anything in a scene is made to step over.
    static constexpr float kMaxTimeScale = 100.0f;
    /// The most fixed steps one frame runs; more than a longest frame needs at the default step.
    static constexpr int kMaxFixedStepsPerFrame = 32;

private:
    friend class Engine;
    double time_ = 0;
    double fixedTime_ = 0;
    float deltaTime_ = 0;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1.0f;
    float unscaledDeltaTime_ = 0;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

inline bool Time::setTimeScale(float scale) {
    if (!(scale >= 0.0f && scale <= kMaxTimeScale)) {
        return false;
    }
    timeScale_ = scale;
    return true;
}

} // namespace orbit
