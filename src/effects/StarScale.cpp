/*
 * StarID selects which routine Update starts: 2 grows StartStar and 3 shrinks it. Both routines
 * step the scale once per frame from elapsed time, and the growing one also keeps the Running and
 * Moving flags.
 */
#include "effects/StarScale.h"

#include "effects/StarScaling.h"
#include "platform/Time.h"
#include "platform/scene/Transform.h"

namespace orbit {

void StarScale::Update() {
    if (StarID == 2) {
        startRoutine(StarScaler(1.0f));
    }
    if (StarID == 3) {
        startRoutine(StarShrinker(1.0f));
    }
}

Routine StarScale::StarScaler(float time) {
    Running = true;
    Moving = true;
    // The ramp starts from this component's own object's scale, though it is StartStar that changes.
    const Vector3 originalScale = transform().localScale();
    float currentTime = 0;
    do {
        // Looked up again on each pass, so a star that is unset or disappears midway is skipped
        // while the clock runs on.
        if (GameObject* star = StartStar.get()) {
            star->transform().setLocalScale(growingScale(originalScale, currentTime, time));
        }
        // Behaviour:: is needed because the parameter is also called time. The new total is tested
        // after the next frame begins, so the first pass always uses time 0.
        currentTime += Behaviour::time().deltaTime();
        co_await NextFrame{};
    } while (currentTime <= time);
    // The flags fall one after the other: with TimeBetween 0.5, Moving clears about half a second
    // after the growth ends and Running about a second after it.
    co_await WaitForSeconds{TimeBetween};
    Moving = false;
    co_await WaitForSeconds{TimeBetween};
    Running = false;
}

// Steps time as StarScaler does, but leaves Running and Moving alone and ends without a pause.
Routine StarScale::StarShrinker(float time) {
    const Vector3 originalScale = transform().localScale();
    float currentTime = 0;
    do {
        if (GameObject* star = StartStar.get()) {
            star->transform().setLocalScale(shrinkingScale(originalScale, currentTime, time));
        }
        currentTime += Behaviour::time().deltaTime();
        co_await NextFrame{};
    } while (currentTime <= time);
}

void StarScale::Describe(TypeBuilder<StarScale>& type) {
    type.field("StartStar", &StarScale::StartStar)
        .field("EndStar", &StarScale::EndStar)
        .field("XStartscale", &StarScale::XStartscale)
        .field("YStartscale", &StarScale::YStartscale)
        .field("ZStartscale", &StarScale::ZStartscale)
        .field("Xscale", &StarScale::Xscale)
        .field("Yscale", &StarScale::Yscale)
        .field("Zscale", &StarScale::Zscale)
        .field("OriginalPOS", &StarScale::OriginalPOS)
        .field("MoveTowardsPOS", &StarScale::MoveTowardsPOS)
        .field("MoveSpeed", &StarScale::MoveSpeed)
        .field("TimeBetween", &StarScale::TimeBetween)
        .field("Running", &StarScale::Running)
        .field("Moving", &StarScale::Moving)
        .field("test", &StarScale::test)
        .field("StarID", &StarScale::StarID);
}
ORBIT_REGISTER_COMPONENT(StarScale);

} // namespace orbit
