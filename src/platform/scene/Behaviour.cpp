/*
 * Turns the state of a component and its object into lifecycle calls, and forwards the component's
 * shortcuts to its object, scene and engine. The calls are decided by comparing flags with the
 * state wanted now, so a refresh that finds nothing changed calls nothing. Start is not run here
 * but queued with the scene.
 */
#include "platform/scene/Behaviour.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Scene.h"

namespace orbit {

Transform& Behaviour::transform() const {
    return owner_->transform();
}

Scene& Behaviour::scene() const {
    return owner_->scene();
}

Engine& Behaviour::engine() const {
    return owner_->engine();
}

Log& Behaviour::log() const {
    return engine().log();
}

PreferenceStore& Behaviour::prefs() const {
    return engine().prefs();
}

Time& Behaviour::time() const {
    return engine().time();
}

Random& Behaviour::random() const {
    return engine().random();
}

const EntityRegistry* Behaviour::registry() const {
    return &owner_->scene().registry();
}

std::string_view Behaviour::typeName() const {
    return type_ != nullptr ? std::string_view(type_->name) : std::string_view("Behaviour");
}

void Behaviour::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    // Before Awake has run this calls nothing: the new value is just kept, and refreshLifecycle
    // acts on it later.
    syncEnabled();
}

void Behaviour::refreshLifecycle() {
    awakenIfDue();
    syncEnabled();
}

void Behaviour::awakenIfDue() {
    if (!removed_ && !awakened_ && owner_->activeInHierarchy()) {
        // Set before the call, so that a refresh reached from inside Awake does not run it again.
        awakened_ = true;
        Awake();
    }
}

void Behaviour::syncEnabled() {
    const bool shouldBeLive = !removed_ && awakened_ && enabled_ && owner_->activeInHierarchy();
    if (shouldBeLive && !liveEnabled_) {
        liveEnabled_ = true;
        OnEnable();
        if (!started_) {
            owner_->scene().queueStart(*this);
        }
    } else if (!shouldBeLive && liveEnabled_) {
        liveEnabled_ = false;
        OnDisable();
    }
}

RoutineHandle Behaviour::startRoutine(Routine routine) {
    if (removed_) {
        return {};
    }
    return engine().routines().start(id_, std::move(routine));
}

void Behaviour::stopAllRoutines() {
    engine().routines().stopOwnedBy(id_);
}

} // namespace orbit
