/*
 * Applies a separate force at each hover point every physics step, so uneven ground or a tilted
 * car gets uneven lift and with it a turning effect. Start must have taken the body and worked out
 * the mask; until then the empty body handle makes FixedUpdate return.
 */
#include "physics/HoverCarControl.h"

#include "physics/CharactersMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/DebugDraw.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

namespace orbit {

void HoverCarControl::Start() {
    Rigidbody* own = getComponent<Rigidbody>();
    m_body = own != nullptr ? own->ref<Rigidbody>() : Ref<Rigidbody>();
    m_layerMask = MaskWithoutCharacters(engine().settings());
}

void HoverCarControl::FixedUpdate() {
    Rigidbody* body = m_body.get();
    const PhysicsWorld* world = PhysicsWorld::of(engine());
    if (body == nullptr || world == nullptr) {
        return;
    }
    DebugDraw* overlay = DebugDraw::of(engine());
    const float carHeight = transform().position().y;
    for (const Ref<GameObject>& handle : m_hoverPoints) {
        const GameObject* point = handle.get();
        // A point that no longer exists is passed over and the others still lift.
        if (point == nullptr) {
            continue;
        }
        const Vector3 origin = point->transform().position();
        RaycastHit hit;
        Vector3 force;
        if (world->raycast(origin, Vector3::Down(), m_hoverHeight, hit, m_layerMask)) {
            // With the defaults, ground 0.5 m below gives 9 × (1 - 0.5 / 2) = 6.75 N. The ray ends
            // at the hover height, so the factor does not go below 0 and the spring never pulls
            // down.
            force = Vector3::Up() * m_hoverForce * (1.0f - hit.distance / m_hoverHeight);
            if (overlay != nullptr) {
                overlay->line(origin, hit.point, Color::Blue());
                overlay->sphere(hit.point, 0.5f, Color::Blue());
            }
        } else {
            const Vector3 pointUp = point->transform().up();
            // On an overturned car a point mounted underneath lies above the car's position with
            // its up axis towards the ground, so the negated force still acts upwards.
            force = carHeight > origin.y ? pointUp * m_hoverForce : pointUp * -m_hoverForce;
            if (overlay != nullptr) {
                overlay->line(origin, origin + Vector3::Down() * m_hoverHeight, Color::Red());
            }
        }
        body->addForceAtPosition(force, origin);
    }
}

void HoverCarControl::Describe(TypeBuilder<HoverCarControl>& type) {
    type.field("m_hoverForce", &HoverCarControl::m_hoverForce)
        .field("m_hoverHeight", &HoverCarControl::m_hoverHeight)
        .field("m_hoverPoints", &HoverCarControl::m_hoverPoints);
}
ORBIT_REGISTER_COMPONENT(HoverCarControl);

} // namespace orbit
