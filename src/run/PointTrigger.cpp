/*
 * Counts coins through trigger contacts and settles the highscore through wall collisions, so a
 * run's score reaches the preferences only when a wall is hit.
 */
#include "run/PointTrigger.h"

#include "platform/PreferenceStore.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "state/PrefKeys.h"

#include <cmath>

namespace orbit {

void PointTrigger::OnTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag("PlusCoin")) {
        PointScore += 1;
        if (AudioSource* sound = PlusPoint.get()) {
            sound->play();
        }
    }
}

void PointTrigger::OnCollisionEnter(const Collision& collision) {
    if (collision.gameObject == nullptr || !collision.gameObject->compareTag("Wall")) {
        return;
    }
    const float highscore = prefs().getFloat(keys::kHighscore);
    // The comparison is strict: with 12 stored, a score of 12 writes nothing and 13 replaces it.
    if (PointScore > highscore) {
        prefs().setFloat(keys::kHighscore, std::trunc(PointScore));
    }
}

void PointTrigger::Describe(TypeBuilder<PointTrigger>& type) {
    type.field("PointScore", &PointTrigger::PointScore).field("PlusPoint", &PointTrigger::PlusPoint);
}
ORBIT_REGISTER_COMPONENT(PointTrigger);

} // namespace orbit
