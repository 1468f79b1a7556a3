#pragma once
/// Marks a scene object as an anchor the grapple can attach to.

#include "platform/scene/Reflection.h"

namespace orbit {

class Enemy : public Behaviour {
public:
    static void Describe(TypeBuilder<Enemy>&) {}
};

/// The anchor closest to a point among the active anchors, by squared distance; the first one enumerated wins
/// a tie. Nullptr when the scene has none.
Enemy* FindClosestEnemy(Scene& scene, Vector3 from);

} // namespace orbit
