#pragma once
/// Mutual attraction by an inverse-square law: every physics step each enabled attractor pulls every
/// other enabled attractor's body towards its own with a force of m1 × m2 × G / distance², so each pair
/// is handled twice a step, once from each side. The work per step grows with the square of the number
/// of attractors.
///
/// `Attractors` is one list for the whole application, in the order the attractors were enabled. An
/// attractor leaves it when it is disabled, and also when it is destroyed without being disabled first
/// (an engine torn down), so the list never holds a dead one.

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Reflection.h"

#include <vector>

namespace orbit {

class Attractor : public Behaviour {
public:
    /// Every enabled attractor, in the order they were enabled.
    static std::vector<Attractor*> Attractors;

    Ref<Rigidbody> rb; ///< the body this attractor pulls with and the others pull on; set in the scene

    Attractor() = default;
    ~Attractor() override;
    Attractor(const Attractor&) = delete;
    Attractor& operator=(const Attractor&) = delete;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    static void Describe(TypeBuilder<Attractor>& type);

private:
    /// The attraction constant.
    static constexpr float G = 667.4f;

    /// Adds this attractor's pull to the other one's body.
    void Attract(Attractor& objToAttract);
};

} // namespace orbit
