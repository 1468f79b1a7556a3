#pragma once
/// Shows the choice the grapple makes: `Marker` (a ring in the scene) sits on the anchor a press would grab
/// now, the grapple's closest anchor, while the grapple is on and holds nothing; while the cable is out the
/// cable shows the choice instead, and after death (the grapple switched off) the marker goes.

#include "platform/scene/Reflection.h"

namespace orbit {

class GrapplingGun;

class GrabMarker : public Behaviour {
public:
    Ref<GrapplingGun> Gun;  ///< the run's grapple
    Ref<GameObject> Marker; ///< the ring placed on the anchor

    /// Places or hides the marker, after the grapple's search of this frame.
    void LateUpdate() override;

    static void Describe(TypeBuilder<GrabMarker>& type);
};

} // namespace orbit
