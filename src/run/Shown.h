#pragma once
/// Small helpers for the run's screens and notices, which all show and hide scene objects.

#include "platform/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"

namespace orbit {

/// Shows or hides an object set in the scene; an empty reference is left alone.
inline void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* target = object.get()) {
        target->setActive(shown);
    }
}

/// A routine that shows a notice, waits `seconds` of game time, then hides it.
Routine ShowForSeconds(Ref<GameObject> notice, double seconds);

} // namespace orbit
