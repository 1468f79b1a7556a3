/*
 * Turns recorded debug lines and spheres into coloured triangles at the end of the plan's line
 * vertices. Each sphere becomes three circles and each circle a chain of segments, so every shape
 * ends up in the same ribbon builder. One draw step then covers the whole range that was added.
 */
#include "app/client/DebugOverlay.h"

#include "platform/render/DebugDraw.h"

#include <cmath>
#include <numbers>

namespace orbit::client {
namespace {

// Ribbons this wide (m) read as lines at the distances the game's cameras keep.
constexpr float kWidth = 0.05f;
constexpr int kCircleSegments = 24;

// The cross product of the segment and the direction from its midpoint to the eye points sideways
// as the camera sees it, and is scaled to half the width. A segment without length, or one aimed
// straight at the eye, has no such direction and is left out.
void addSegment(Vector3 from, Vector3 to, Color color, Vector3 eye, ScenePlan& plan) {
    const Vector3 side = Vector3::Cross(to - from, eye - (from + to) * 0.5f).normalized() * (kWidth * 0.5f);
    if (side == Vector3::Zero()) {
        return;
    }
    const LineVertex a0{from - side, color}, a1{from + side, color};
    const LineVertex b0{to - side, color}, b1{to + side, color};
    plan.lineVertices.insert(plan.lineVertices.end(), {a0, a1, b1, a0, b1, b0});
}

void addCircle(Vector3 center, float radius, Vector3 u, Vector3 v, Color color, Vector3 eye,
               ScenePlan& plan) {
    Vector3 previous = center + u * radius;
    // Steps are 15 degrees, and the last, at i = 24, comes back to the start and closes the
    // circle.
    for (int i = 1; i <= kCircleSegments; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kCircleSegments;
        const Vector3 next = center + (u * std::cos(angle) + v * std::sin(angle)) * radius;
        addSegment(previous, next, color, eye, plan);
        previous = next;
    }
}

} // namespace

void addDebugOverlay(const DebugDraw& shapes, ScenePlan& plan) {
    if (!plan.hasCamera || !shapes.enabled()) {
        return;
    }
    const Vector3 eye = plan.cameraPosition;
    // The start is noted before anything is added, because the plan may already hold line vertices
    // of its own.
    LineDraw draw{plan.lineVertices.size(), 0};
    for (const DebugDraw::Line& line : shapes.lines()) {
        addSegment(line.from, line.to, line.color, eye, plan);
    }
    for (const DebugDraw::Sphere& sphere : shapes.spheres()) {
        addCircle(sphere.center, sphere.radius, Vector3::Right(), Vector3::Up(), sphere.color, eye, plan);
        addCircle(sphere.center, sphere.radius, Vector3::Up(), Vector3::Forward(), sphere.color, eye, plan);
        addCircle(sphere.center, sphere.radius, Vector3::Forward(), Vector3::Right(), sphere.color, eye,
                  plan);
    }
    draw.vertexCount = plan.lineVertices.size() - draw.firstVertex;
    if (draw.vertexCount > 0) {
        plan.steps.emplace_back(std::in_place_type<LineDraw>, draw);
    }
}

} // namespace orbit::client
