/*
 * Runs a one-second shrink as a routine begun in Start, while Update separately toggles another
 * object's component. The manager found in Start is what the routine signals at its end.
 */
#include "effects/StarShrink.h"

#include "effects/StarManager.h"
#include "effects/StarScaling.h"
#include "platform/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace orbit {

void StarShrink::Start() {
    StarManager* manager = scene().findObjectOfType<StarManager>();
    // With no manager in the scene the Ref stays empty, and the routine later skips the Reset.
    starManager = manager != nullptr ? manager->ref<StarManager>() : Ref<StarManager>();
    startRoutine(StarScaler(1.0f));
}

void StarShrink::Update() {
    if (GameObject* bauble = MyBauble.get()) {
        if (StarShrink* other = bauble->getComponent<StarShrink>()) {
            other->setEnabled(false);
            other->setEnabled(true);
        }
    }
}

Routine StarShrink::StarScaler(float time) {
    // Read before the loop, whose first step overwrites the local scale.
    const Vector3 originalScale = transform().localScale();
    float currentTime = 0;
    do {
        transform().setLocalScale(shrinkingScale(originalScale, currentTime, time));
        currentTime += Behaviour::time().deltaTime();
        co_await NextFrame{};
    } while (currentTime <= time);
    if (StarManager* manager = starManager.get()) {
        manager->Reset = 5;
    }
}

void StarShrink::Describe(TypeBuilder<StarShrink>& type) {
    type.field("Starindex", &StarShrink::Starindex)
        .field("Manager", &StarShrink::Manager)
        .field("MouldToSpawn", &StarShrink::MouldToSpawn)
        .field("MyBauble", &StarShrink::MyBauble)
        .field("starManager", &StarShrink::starManager);
}
ORBIT_REGISTER_COMPONENT(StarShrink);

} // namespace orbit
