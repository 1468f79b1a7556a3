/*
 * Collects debug shapes in separate buffers for fixed steps and for the rest of the frame, and
 * joins them when read. Shapes of a running fixed step stay hidden until physicsStep publishes
 * them together, so it must run after that step's shapes are recorded. frameStart empties only the
 * per-frame buffer.
 */
#include "platform/render/DebugDraw.h"

#include "platform/scene/Engine.h"

namespace orbit {

DebugDraw* DebugDraw::of(Engine& engine) {
    return engine.findSystem<DebugDraw>();
}

void DebugDraw::setEnabled(bool on) {
    enabled_ = on;
    if (!on) {
        stepRecording_.clear();
        stepShown_.clear();
        frame_.clear();
    }
}

DebugDraw::Shapes& DebugDraw::recording() {
    return engine_.time().inFixedStep() ? stepRecording_ : frame_;
}

void DebugDraw::line(Vector3 from, Vector3 to, Color color) {
    if (enabled_) {
        recording().lines.push_back({from, to, color});
    }
}

void DebugDraw::sphere(Vector3 center, float radius, Color color) {
    if (enabled_) {
        recording().spheres.push_back({center, radius, color});
    }
}

std::vector<DebugDraw::Line> DebugDraw::lines() const {
    std::vector<Line> all = stepShown_.lines;
    all.insert(all.end(), frame_.lines.begin(), frame_.lines.end());
    return all;
}

std::vector<DebugDraw::Sphere> DebugDraw::spheres() const {
    std::vector<Sphere> all = stepShown_.spheres;
    all.insert(all.end(), frame_.spheres.begin(), frame_.spheres.end());
    return all;
}

void DebugDraw::frameStart(Engine& /*engine*/) {
    frame_.clear();
}

void DebugDraw::physicsStep(Engine& /*engine*/, float /*seconds*/) {
    // The swap publishes the finished step and the clear drops the one shown before, so a step
    // that recorded nothing leaves no step shapes on show.
    std::swap(stepShown_, stepRecording_);
    stepRecording_.clear();
}

void DebugDraw::sceneLoaded(Engine& /*engine*/) {
    stepRecording_.clear();
    stepShown_.clear();
    frame_.clear();
}

} // namespace orbit
