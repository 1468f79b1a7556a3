/*
 * Searches afresh each frame from its own position and keeps nothing between frames.
 */
#include "run/FindClosest.h"

#include "platform/render/DebugDraw.h"
#include "run/Enemy.h"

namespace orbit {

void FindClosest::Update() {
    Enemy* closest = FindClosestEnemy(scene(), transform().position());
    if (closest == nullptr) {
        return;
    }
    // The overlay may be absent; the search result is then simply dropped.
    if (DebugDraw* overlay = DebugDraw::of(engine())) {
        overlay->line(transform().position(), closest->transform().position(), Color::Yellow());
    }
}

ORBIT_REGISTER_COMPONENT(FindClosest);

} // namespace orbit
