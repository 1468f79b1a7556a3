#pragma once
/// A trigger volume that gives the bodies inside it their own down direction. When a collider enters
/// the area's trigger, the GravityBody on that collider's object (if any) is told about the area; when
/// it leaves, the body forgets it again. A body inside several areas follows the one with the highest
/// `Priority`. What the area pulls towards is the concrete area's business (GetGravityDirection).

#include "platform/scene/Reflection.h"

namespace orbit {

class GravityBody;

class GravityArea : public Behaviour {
public:
    /// The area's priority; higher wins.
    int Priority() const { return _priority; }
    /// The unit direction in which this area pulls the body, or the zero vector when there is none.
    virtual Vector3 GetGravityDirection(GravityBody& _gravityBody) = 0;

    /// Makes the collider of this object a trigger.
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    /// Registers the fields every area shares; concrete areas call it from their Describe.
    template <typename T> static void DescribeArea(TypeBuilder<T>& type) {
        type.field("_priority", &GravityArea::_priority);
    }

private:
    int _priority = 0; ///< set in the scene
};

} // namespace orbit
