#pragma once
/// The debug overlay: the lines and spheres components recorded in the engine's DebugDraw, as thin
/// camera-facing ribbons drawn after everything else. Spheres show as three great circles. F3 in the
/// desktop game switches it on and off.

#include "app/client/ScenePlan.h"

namespace orbit {
class DebugDraw;
}

namespace orbit::client {

/// The key that switches the overlay, as the window system names it.
inline constexpr const char* kDebugOverlayKey = "F3";

/// Appends the overlay's shapes to a plan that has a camera, as one last blended line step.
void addDebugOverlay(const DebugDraw& shapes, ScenePlan& plan);

} // namespace orbit::client
