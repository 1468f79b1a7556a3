#pragma once
/// A car that floats on ray-cast springs. Every physics step, from each hover point a ray is cast
/// straight down for `m_hoverHeight`, skipping the "Characters" layer; where it finds ground, an upward
/// force of `m_hoverForce` × (1 - distance / `m_hoverHeight`) acts at the point (the full force at
/// distance 0, none at the hover height). A point whose ray finds nothing gets `m_hoverForce` along its
/// own up axis when it lies below the car's position, and the opposite force when it lies level with
/// the car or above it. The car has no drive of its own.
///
/// With the debug overlay on, each ray is shown: blue to the ground with a 0.5 m sphere where it hits,
/// red for its full length where it finds nothing.

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Reflection.h"

#include <cstdint>
#include <vector>

namespace orbit {

class HoverCarControl : public Behaviour {
public:
    float m_hoverForce = 9.0f;                  ///< force scale (N)
    float m_hoverHeight = 2.0f;                 ///< ray length and the height where the spring lets go (m)
    std::vector<Ref<GameObject>> m_hoverPoints; ///< where the rays start and the forces act, in order

    void Start() override;
    void FixedUpdate() override;

    static void Describe(TypeBuilder<HoverCarControl>& type);

private:
    Ref<Rigidbody> m_body;                    ///< the car's body, taken at start
    [[maybe_unused]] float m_deadZone = 0.1f; ///< kept with the car's tuning; nothing reads it
    std::uint32_t m_layerMask = 0;            ///< every layer but "Characters", worked out at start
};

} // namespace orbit
