#pragma once
/// The hover car's camera: it keeps the height above and the horizontal distance from the object tagged
/// "Player" that it had when it started, behind the player along the player's forward axis flattened
/// onto the ground plane (not normalised again, so a pitched player draws the camera closer), and looks
/// at the player. When a collider not on the "Characters" layer lies within that distance along the way
/// from the player to the camera's place, the camera moves in front of it so the player stays in view.
/// Without a "Player" in the scene it stays where it is.

#include "platform/scene/Reflection.h"

#include <cstdint>

namespace orbit {

class HoverFollowCam : public Behaviour {
public:
    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<HoverFollowCam>& type);

private:
    float m_camHeight = 0;         ///< camera y - player y at start (m)
    float m_camDist = 0;           ///< horizontal distance from the player at start (m)
    Ref<GameObject> m_player;      ///< the object tagged "Player", found at start
    std::uint32_t m_layerMask = 0; ///< every layer but "Characters"
};

} // namespace orbit
