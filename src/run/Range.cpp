/*
 * Both handlers discard the result of the tag comparison, so entering or leaving changes no state
 * here.
 */
#include "run/Range.h"

#include "platform/physics/Collider.h"

namespace orbit {

void Range::OnTriggerEnter(Collider& other) {
    (void)other.gameObject().compareTag("Range");
}

void Range::OnTriggerExit(Collider& other) {
    (void)other.gameObject().compareTag("Range");
}

ORBIT_REGISTER_COMPONENT(Range);

} // namespace orbit
