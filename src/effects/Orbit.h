#pragma once
/// Carries its object round an ellipse about a centre object, every frame: xSpread and zSpread are the
/// half-widths along world x and z, yOffset the height above the centre, rotSpeed radians per second;
/// rotateClockwise mirrors the path along x. The orbit follows the centre; the rotation is left alone.

#include "platform/scene/Reflection.h"

namespace orbit {

class Orbit : public Behaviour {
public:
    float xSpread = 0;          ///< metres
    float zSpread = 0;          ///< metres
    float yOffset = 0;          ///< metres
    Ref<Transform> centerPoint; ///< the centre object
    float rotSpeed = 0;         ///< radians per second
    bool rotateClockwise = false;

    void Update() override;

    static void Describe(TypeBuilder<Orbit>& type);

private:
    /// Places the object for the current angle.
    void Rotate();

    float timer = 0; ///< the current angle, radians
};

} // namespace orbit
