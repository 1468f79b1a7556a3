#pragma once
/// A spring between an anchor on this object's Rigidbody and either another body (connectedBody) or a
/// fixed world point (connectedAnchor). While the distance between the two anchors lies within
/// [minDistance, maxDistance] the joint does nothing; outside that range a spring of stiffness `spring`
/// (N/m) with damping `damper` (N·s/m) pulls the distance back towards the nearer bound. The spring is
/// integrated implicitly (a soft constraint solved for the end-of-step position), so even very stiff
/// springs stay stable at the physics step and the joint never adds energy. A spring too stiff for the
/// step takes up a large stretch mostly by moving the body rather than by speeding it up (see
/// detail/SoftSpring.h): the grapple's 2000.5 N/m spring reels the rocket in within a few steps instead
/// of flinging it at hundreds of metres per second.
///
/// massScale and connectedMassScale multiply each body's inverse mass and inertia as the joint sees
/// them: a mass scale of 4.5 makes the body answer the joint as if it were 4.5 times lighter.
///
/// With autoConfigureConnectedAnchor set, the connected anchor is placed, at the first physics step after
/// the joint was added, where this body's anchor is then (in the connected body's local space, or in the
/// world), so the joint starts at rest. Setting it false right after adding the joint and giving
/// connectedAnchor keeps that value. The joint needs a dynamic Rigidbody on its object or a dynamic
/// connected body; otherwise it does nothing. Removing the component ends the spring at once.

#include "platform/Vector3.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Reflection.h"

namespace orbit {

class SpringJoint : public Behaviour {
public:
    Ref<Rigidbody> connectedBody; ///< the other body; empty ties to the world point connectedAnchor
    bool autoConfigureConnectedAnchor = true; ///< place connectedAnchor at the first step (see above)
    Vector3 connectedAnchor;                  ///< the other end: local to connectedBody, or a world point (m)
    Vector3 anchor;                           ///< this end, in the local space of this object (m)
    float minDistance = 0.0f;                 ///< lower end of the slack range (m)
    float maxDistance = 0.0f;                 ///< upper end of the slack range (m)
    float spring = 10.0f;                     ///< stiffness outside the range, N/m, >= 0
    float damper = 0.2f;                      ///< damping outside the range, N·s/m, >= 0
    float massScale = 1.0f;                   ///< multiplies this body's inverse mass for the joint, > 0
    float connectedMassScale = 1.0f;          ///< multiplies the connected body's inverse mass, > 0

    /// The anchor on this object in world space (m).
    Vector3 worldAnchor() const;
    /// The other end in world space (m).
    Vector3 worldConnectedAnchor() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<SpringJoint>& type);

private:
    friend class PhysicsWorld;
    bool configured_ = false;   ///< the automatic connected anchor has been placed (or was not wanted)
    bool warned_ = false;       ///< a problem with the joint's values has been logged already
    bool warnedNoBody_ = false; ///< the missing body has been logged already
};

} // namespace orbit
