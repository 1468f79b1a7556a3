#pragma once
/// How Rigidbody::addForce and its relatives read the vector they are given.

namespace orbit {

enum class ForceMode {
    Force,          ///< newtons, applied over the next step: the velocity changes by F / mass * step
    Acceleration,   ///< m/s², applied over the next step regardless of mass: changes by a * step
    Impulse,        ///< N·s, applied at once at the next step: the velocity changes by J / mass
    VelocityChange, ///< m/s, applied at once at the next step regardless of mass
};

} // namespace orbit
