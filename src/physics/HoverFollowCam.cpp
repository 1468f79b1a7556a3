/*
 * Measures the camera's height and horizontal distance from the player once at start, then
 * rebuilds its place from the player's pose every frame, without smoothing. Update depends on the
 * player handle, offsets and mask that Start stores.
 */
#include "physics/HoverFollowCam.h"

#include "physics/CharactersMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

#include <cmath>

namespace orbit {

void HoverFollowCam::Start() {
    GameObject* player = scene().findWithTag("Player");
    m_player = player != nullptr ? player->ref() : Ref<GameObject>();
    if (player != nullptr) {
        const Vector3 camera = transform().position();
        const Vector3 target = player->transform().position();
        m_camHeight = camera.y - target.y;
        const float dx = camera.x - target.x;
        const float dz = camera.z - target.z;
        // Height is left out because it is kept separately: dx = 3 and dz = 4 give 5 whatever the
        // camera's height.
        m_camDist = std::sqrt(dx * dx + dz * dz);
    }
    m_layerMask = MaskWithoutCharacters(engine().settings());
}

void HoverFollowCam::Update() {
    const GameObject* player = m_player.get();
    if (player == nullptr) {
        return;
    }
    const Vector3 target = player->transform().position();
    Vector3 flatForward = player->transform().forward();
    flatForward.y = 0.0f;
    // Pitching the player by 60 degrees halves the flattened axis, so a distance of 5 m becomes
    // 2.5 m.
    const Vector3 offset = Vector3::Up() * m_camHeight - flatForward * m_camDist;
    RaycastHit hit;
    const PhysicsWorld* world = PhysicsWorld::of(engine());
    if (world != nullptr && world->raycast(target, offset, m_camDist, hit, m_layerMask)) {
        transform().setPosition(hit.point);
    } else {
        transform().setPosition(target + offset);
    }
    // Comes after the move, because the view direction depends on the new position.
    transform().lookAt(target, Vector3::Up());
}

void HoverFollowCam::Describe(TypeBuilder<HoverFollowCam>&) {}
ORBIT_REGISTER_COMPONENT(HoverFollowCam);

} // namespace orbit
