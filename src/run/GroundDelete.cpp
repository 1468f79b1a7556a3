/*
 * Arms the tile in Update and schedules its removal when the player leaves the trigger. RemoveTile
 * is not cleared again in this class, so a death screen that opens later does not disarm the tile.
 */
#include "run/GroundDelete.h"

#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "run/WallTouch.h"

namespace orbit {

void GroundDelete::Start() {
    if (WallTouch* found = scene().findObjectOfType<WallTouch>()) {
        wallTouch = found->ref<WallTouch>();
    }
}

void GroundDelete::Update() {
    const WallTouch* touch = wallTouch.get();
    // A missing WallTouch or DieUI counts as a hidden screen.
    const GameObject* deathScreen = touch != nullptr ? touch->DieUI.get() : nullptr;
    if (deathScreen == nullptr || !deathScreen->activeSelf()) {
        RemoveTile = true;
    }
}

void GroundDelete::OnTriggerExit(Collider& other) {
    if (other.gameObject().compareTag("Player") && RemoveTile) {
        scene().destroy(gameObject(), 5.0f);
    }
}

void GroundDelete::Describe(TypeBuilder<GroundDelete>& type) {
    type.field("RemoveTile", &GroundDelete::RemoveTile);
}
ORBIT_REGISTER_COMPONENT(GroundDelete);

} // namespace orbit
