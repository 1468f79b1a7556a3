#pragma once
/// Keeps far scenery (the chosen planet and its moons or ring) where the player sees it for the whole run:
/// it keeps the offset from `target` (the camera) that it had when it started, in world axes, so it hangs
/// in the sky like a far body while the track streams past below it.

#include "platform/scene/Reflection.h"

namespace orbit {

class SceneryFollow : public Behaviour {
public:
    Ref<GameObject> target; ///< followed, normally the main camera

    /// Notes the offset to the target.
    void Start() override;
    /// Moves to the target plus the offset, after the target has moved this frame.
    void LateUpdate() override;

    static void Describe(TypeBuilder<SceneryFollow>& type);

private:
    Vector3 offset_;
};

} // namespace orbit
