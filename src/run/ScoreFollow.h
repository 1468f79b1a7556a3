#pragma once
/// Carries the run's 3D score above the rocket: every frame after the rocket has moved, it goes to the
/// rocket's position plus `offset` (in world axes) and takes the camera's rotation, so the text stays
/// upright and faces the camera however the rocket turns. Once the run is over its children are hidden,
/// so the death zoom never swells the digits behind the death screen's labels. The first child holds the
/// score's text mesh; the others are its dark shadow and repeat its text, so it reads on any background.

#include "platform/Vector3.h"
#include "platform/scene/Reflection.h"

namespace orbit {

class WallTouch;

class ScoreFollow : public Behaviour {
public:
    Ref<GameObject> target; ///< the rocket
    Ref<GameObject> camera; ///< the camera the text faces
    Vector3 offset;         ///< from the rocket, in world axes

    void Start() override;
    void LateUpdate() override;

    static void Describe(TypeBuilder<ScoreFollow>& type);

private:
    Ref<WallTouch> wallTouch;
};

} // namespace orbit
