#pragma once
/// The grapple: a press (not over the interface) fires the cable at the closest
/// anchor found by the previous frame's search, and a spring joint then pulls
/// the rocket round it until the release. The cable is drawn after all
/// per-frame steps.

#include "platform/audio/AudioSource.h"
#include "platform/physics/SpringJoint.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/Reflection.h"
#include "run/Enemy.h"

#include <string>
#include <vector>

namespace orbit {

class GrapplingGun : public Behaviour {
public:
    std::vector<std::string> whatIsGrappleable; ///< names of the layers the aim ray can hit
    Ref<GameObject> gunTip;                     ///< where the cable starts
    Ref<GameObject> camera;                     ///< origin of the aim ray, which runs along its forward axis
    Ref<GameObject> player;                     ///< the rocket; the joint is added to it
    Vector3 offset;                ///< added to the grapple point when the attach distance is measured
    Ref<AudioSource> GrappleWoosh; ///< the woosh of a press

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    /// True while a joint holds the rocket.
    bool IsGrappling() const { return static_cast<bool>(joint); }
    /// The world point the current joint holds the rocket to.
    Vector3 GetGrapplePoint() const { return grapplePoint; }
    /// The anchor a press would grab now (the latest closest-anchor search's), or nullptr.
    Enemy* ClosestAnchor() const { return ClosePlanet.get(); }

    static void Describe(TypeBuilder<GrapplingGun>& type);

private:
    void StartGrapple();
    void StopGrapple();
    void FindClosestEnemy();
    void DrawRope();

    Ref<LineRenderer> lr;
    Vector3 grapplePoint;
    float maxDistance = 300;
    Ref<SpringJoint> joint;
    Ref<Enemy> ClosePlanet;
    Vector3 currentGrapplePosition;
};

} // namespace orbit
