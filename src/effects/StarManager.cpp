/*
 * Start looks up the scene's ScaleStar, and Update polls its Starindex every frame to switch two
 * objects on and off. Reset is tested last and can override that choice.
 */
#include "effects/StarManager.h"

#include "effects/ScaleStar.h"
#include "effects/StarShrink.h"
#include "platform/Log.h"
#include "platform/scene/Scene.h"

namespace orbit {
namespace {

// An unset or vanished object is skipped, so one star can be switched without the other.
void show(const Ref<GameObject>& object, bool active) {
    if (GameObject* target = object.get()) {
        target->setActive(active);
    }
}

} // namespace

void StarManager::Start() {
    StarShrink* shrink = scene().findObjectOfType<StarShrink>();
    starShrink = shrink != nullptr ? shrink->ref<StarShrink>() : Ref<StarShrink>();
    ScaleStar* scale = scene().findObjectOfType<ScaleStar>();
    // With no ScaleStar in the scene the reference stays empty, and Update then acts on Reset
    // alone.
    scaleStar = scale != nullptr ? scale->ref<ScaleStar>() : Ref<ScaleStar>();
}

void StarManager::Update() {
    if (const ScaleStar* scale = scaleStar.get()) {
        if (scale->Starindex == 2) {
            show(StarExpand, true);
            show(StarDecrease, false);
        }
        if (scale->Starindex == 3) {
            show(StarExpand, false);
            show(StarDecrease, true);
        }
    }
    // Must stay after the Starindex checks: with Starindex 3 and Reset 5, StarDecrease is shown
    // first and this then swaps back to StarExpand. It repeats, log line included, in each frame
    // that Reset is 5.
    if (Reset == 5) {
        show(StarExpand, true);
        show(StarDecrease, false);
        log().info("Cant reach this code");
    }
}

void StarManager::Describe(TypeBuilder<StarManager>& type) {
    type.field("StarExpand", &StarManager::StarExpand)
        .field("StarDecrease", &StarManager::StarDecrease)
        .field("starShrink", &StarManager::starShrink)
        .field("scaleStar", &StarManager::scaleStar)
        .field("Reset", &StarManager::Reset);
}
ORBIT_REGISTER_COMPONENT(StarManager);

} // namespace orbit
