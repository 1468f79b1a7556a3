#pragma once
/// A rigid body that falls towards the gravity area it is in and turns itself upright against it. Every
/// physics step it accelerates along GravityDirection by GRAVITY_FORCE × step length (16 m/s² at the
/// 0.02 s step, whatever its mass) and slerps its rotation a share of step × 3 of the way to the pose
/// whose up axis points away from that direction. Outside every area it neither falls nor turns (the
/// world's gravity still acts unless the body's useGravity is off).

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Reflection.h"

#include <vector>

namespace orbit {

class GravityArea;

class GravityBody : public Behaviour {
public:
    /// The direction of the highest-priority area the body is in (unit length), or zero outside every
    /// area. Sorts the area list by ascending priority in place.
    Vector3 GravityDirection();
    /// Appends an area; an area entered with two colliders is listed twice.
    void AddGravityArea(GravityArea& gravityArea);
    /// Removes the first listing of the area; nothing when it is not listed.
    void RemoveGravityArea(GravityArea& gravityArea);

    void Start() override;
    void FixedUpdate() override;

    static void Describe(TypeBuilder<GravityBody>& type);

private:
    /// The strength of area gravity, shared by every body.
    static float GRAVITY_FORCE;

    Ref<Rigidbody> _rigidbody;                   ///< the body of this object, taken at start
    std::vector<Ref<GravityArea>> _gravityAreas; ///< the areas the body is in, in the order of the last sort
};

} // namespace orbit
