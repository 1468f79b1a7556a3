/*
 * Reduces the grapple's state each frame to one anchor or null, which alone decides whether an
 * existing marker is placed or hidden.
 */
#include "run/GrabMarker.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "run/GrapplingGun.h"

namespace orbit {

void GrabMarker::LateUpdate() {
    GameObject* marker = Marker.get();
    if (marker == nullptr) {
        return;
    }
    const GrapplingGun* gun = Gun.get();
    const Enemy* anchor =
        gun != nullptr && gun->isActiveAndEnabled() && !gun->IsGrappling() ? gun->ClosestAnchor() : nullptr;
    if (anchor == nullptr) {
        marker->setActive(false);
        return;
    }
    // Moved before it is activated, so it does not reappear at the previous anchor.
    marker->transform().setPosition(anchor->transform().position());
    marker->setActive(true);
}

void GrabMarker::Describe(TypeBuilder<GrabMarker>& type) {
    type.field("Gun", &GrabMarker::Gun).field("Marker", &GrabMarker::Marker);
}
ORBIT_REGISTER_COMPONENT(GrabMarker);

} // namespace orbit
