/*
 * Finds the nearest anchor in one pass over the scene's Enemy components.
 */
#include "run/Enemy.h"

#include "platform/scene/Scene.h"

#include <limits>

namespace orbit {

Enemy* FindClosestEnemy(Scene& scene, Vector3 from) {
    Enemy* closest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    scene.forEachObjectOfType<Enemy>([&](Enemy& anchor) {
        const float distance = (anchor.transform().position() - from).sqrMagnitude();
        // With best starting at infinity, any finite distance wins; for squared distances 25, 9, 9
        // the second anchor is kept.
        if (distance < best) {
            best = distance;
            closest = &anchor;
        }
    });
    return closest;
}

ORBIT_REGISTER_COMPONENT(Enemy);

} // namespace orbit
