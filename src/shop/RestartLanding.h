#pragma once
/// Where a fresh "Main" opens. On the first start and when coming back from another scene it opens on the
/// main menu, as the scene is laid out; after RESTART on the death screen or a shop's LAUNCH it opens on
/// the start screen, one touch from the next run. RESTART's click (or LAUNCH) leaves a marker object that
/// survives the load, and the new scene's RestartLanding takes it away as it starts and goes through
/// PLAY's own switch.

#include "platform/scene/Reflection.h"

namespace orbit {

class Scene;

class RestartLanding : public Behaviour {
public:
    /// The name of the marker object that crosses the reload.
    static constexpr const char* kMarkerName = "RestartPending";

    /// Opens on the start screen when the marker is there, and removes it.
    void Start() override;
    /// Leaves the marker for the reload RESTART has asked for.
    void MarkRestart();
    /// Leaves the marker in `scene` for the next load of "Main" (once, however often it is asked).
    static void LeaveMarker(Scene& scene);

    static void Describe(TypeBuilder<RestartLanding>& type);
};

} // namespace orbit
