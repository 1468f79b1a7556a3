/*
 * Remembers the nearest anchor's position; when none is found, the previous position stays.
 */
#include "run/FindClosest.h"

#include "run/Enemy.h"

namespace orbit {

void FindClosest::Update() {
    if (Enemy* closest = FindClosestEnemy(scene(), transform().position())) {
        lastFound = closest->transform().position();
    }
}

ORBIT_REGISTER_COMPONENT(FindClosest);

} // namespace orbit
