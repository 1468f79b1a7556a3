/*
 * Keeps the shared list of enabled attractors and applies the pulls between them. FixedUpdate
 * walks that list and Attract moves only the other body; the opposite force comes when the other
 * attractor runs its own step.
 */
#include "physics/Attractor.h"

#include <algorithm>

namespace orbit {

std::vector<Attractor*> Attractor::Attractors;

Attractor::~Attractor() {
    std::erase(Attractors, this);
}

void Attractor::OnEnable() {
    Attractors.push_back(this);
}

void Attractor::OnDisable() {
    const auto found = std::find(Attractors.begin(), Attractors.end(), this);
    // An attractor that is not listed is left alone, since erasing the end iterator is undefined.
    if (found != Attractors.end()) {
        Attractors.erase(found);
    }
}

void Attractor::FixedUpdate() {
    for (Attractor* attractor : Attractors) {
        if (attractor != this) {
            Attract(*attractor);
        }
    }
}

void Attractor::Attract(Attractor& objToAttract) {
    Rigidbody* own = rb.get();
    Rigidbody* other = objToAttract.rb.get();
    if (own == nullptr || other == nullptr) {
        return;
    }
    const Vector3 direction = own->position() - other->position();
    const float distance = direction.magnitude();
    if (distance == 0.0f) {
        return;
    }
    const Vector3 unit = direction.normalized();
    if (unit == Vector3::Zero()) {
        // Closer than the normalising threshold the magnitude can overflow; no pull, not an infinite one.
        return;
    }
    // Masses 1 and 2 at distance 10 give 2 × 667.4 / 100 = 13.348; at distance 20 a quarter of
    // that.
    const float forceMagnitude = (own->mass * other->mass) * G / (distance * distance);
    other->addForce(unit * forceMagnitude);
}

void Attractor::Describe(TypeBuilder<Attractor>& type) {
    type.field("rb", &Attractor::rb);
}
ORBIT_REGISTER_COMPONENT(Attractor);

} // namespace orbit
