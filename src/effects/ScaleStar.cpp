/*
 * Start launches a routine that rescales the object once per frame and reports progress through
 * Starindex.
 */
#include "effects/ScaleStar.h"

#include "effects/StarScaling.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/scene/Transform.h"

namespace orbit {

void ScaleStar::Start() {
    if (GameObject* bauble = MyBauble.get()) {
        if (ScaleStar* other = bauble->getComponent<ScaleStar>()) {
            other->setEnabled(false);
            other->setEnabled(true);
        }
    }
    startRoutine(StarScaler(1.0f));
    // The routine writes 3 only after waiting at least one frame, so this 2 cannot overwrite it.
    Starindex = 2;
    log().info("REBOOTED");
}

Routine ScaleStar::StarScaler(float time) {
    const Vector3 originalScale = transform().localScale();
    float currentTime = 0;
    do {
        transform().setLocalScale(growingScale(originalScale, currentTime, time));
        // The parameter hides the inherited time(), hence the qualified call. With 0.4 second
        // frames the scale is set at 0, 0.4 and 0.8, and 1.2 ends the loop.
        currentTime += Behaviour::time().deltaTime();
        co_await NextFrame{};
    } while (currentTime <= time);
    Starindex = 3;
}

void ScaleStar::Describe(TypeBuilder<ScaleStar>& type) {
    type.field("Starindex", &ScaleStar::Starindex).field("MyBauble", &ScaleStar::MyBauble);
}
ORBIT_REGISTER_COMPONENT(ScaleStar);

} // namespace orbit
