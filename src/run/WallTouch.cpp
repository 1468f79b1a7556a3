/*
 * Ends the run when the rocket hits a wall. The collision handler shuts the flight down and sets
 * `shake`, which the pause menu, the score displays and the second set of flames poll to learn
 * that the run is over. Nothing here clears it again. Update then uses the same flag to drive the
 * camera zoom, and also keeps the haptic setting current for the next contact.
 */
#include "run/WallTouch.h"

#include "online/PlayerManager.h"
#include "platform/PreferenceStore.h"
#include "platform/physics/Collision.h"
#include "platform/scene/Scene.h"
#include "platform/services/Services.h"
#include "run/Movement.h"
#include "state/PrefKeys.h"

namespace orbit {

void WallTouch::Start() {
    if (Movement* found = scene().findObjectOfType<Movement>()) {
        movement = found->ref<Movement>();
    }
    if (PlayerManager* found = scene().findObjectOfType<PlayerManager>()) {
        playermanager = found->ref<PlayerManager>();
    }
}

void WallTouch::Update() {
    HapticSet = prefs().getFloat(keys::kHapticFeedbackSetting);
    if (shake) {
        if (Camera* camera = CamS.get()) {
            // Closes 1% of the remaining distance to a field of view of 10 each frame, so the zoom
            // starts fast and eases off: from 60 it goes to 59.5, then to 59.005.
            camera->fieldOfView = camera->fieldOfView + (10.0f - camera->fieldOfView) * 0.01f;
        }
    }
}

// Further wall contacts run the whole sequence again, so any step added here must stand being
// repeated. Only the sound and the vibration have guards of their own.
void WallTouch::OnCollisionEnter(const Collision& collision) {
    if (collision.gameObject == nullptr || !collision.gameObject->compareTag("Wall")) {
        return;
    }
    if (PlayerManager* manager = playermanager.get()) {
        manager->DieButton();
    }
    for (const Ref<ParticleSystem>* thruster : {&Thruster1, &Thruster2, &Thruster3}) {
        if (ParticleSystem* flames = thruster->get()) {
            flames->stop();
        }
    }
    if (ParticleSystem* damage = Damage.get()) {
        damage->play();
    }
    if (GameObject* grapple = GrapplingManager.get()) {
        grapple->setActive(false);
    }
    // Zero speed ends only the forward carry done by Movement; physics still acts on the body.
    if (Movement* rocket = movement.get()) {
        rocket->speed = 0;
    }
    shake = true;
    if (GameObject* deathScreen = DieUI.get()) {
        deathScreen->setActive(true);
    }
    // A contact while the sound is still playing does not restart it.
    if (AudioSource* sound = DamageSFX.get(); sound != nullptr && !sound->isPlaying()) {
        sound->play();
    }
    VibrationTest2();
}

void WallTouch::VibrationFeedback() {
    if (HapticActive == 0) {
        Services::of(engine()).haptics().emphasis(1.0f, 0.0f);
    }
}

void WallTouch::VibrationTest3() {
    Services::of(engine()).haptics().playPreset(HapticPreset::Failure);
}

// In HapticSet, 0 means haptics are switched on. HapticActive becomes 1 only after the vibration
// has been requested and is not reset here, which limits it to one per run; a contact with haptics
// off leaves it at 0.
void WallTouch::VibrationTest2() {
    if (HapticSet == 0 && HapticActive == 0) {
        Services::of(engine()).haptics().constant(1.0f, 0.0f, 0.5f);
        HapticActive = 1;
    }
}

void WallTouch::Describe(TypeBuilder<WallTouch>& type) {
    type.field("Thruster1", &WallTouch::Thruster1)
        .field("Thruster2", &WallTouch::Thruster2)
        .field("Thruster3", &WallTouch::Thruster3)
        .field("Damage", &WallTouch::Damage)
        .field("GrapplingManager", &WallTouch::GrapplingManager)
        .field("CamS", &WallTouch::CamS)
        .field("shake", &WallTouch::shake)
        .field("DieUI", &WallTouch::DieUI)
        .field("DamageSFX", &WallTouch::DamageSFX)
        .field("HapticSet", &WallTouch::HapticSet)
        .field("HapticActive", &WallTouch::HapticActive)
        .method("VibrationFeedback", &WallTouch::VibrationFeedback)
        .method("VibrationTest3", &WallTouch::VibrationTest3)
        .method("VibrationTest2", &WallTouch::VibrationTest2);
}
ORBIT_REGISTER_COMPONENT(WallTouch);

} // namespace orbit
