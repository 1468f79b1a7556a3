#pragma once
/// The death sequence, on the rocket: every contact with a "Wall" submits the
/// score, stops the thrusters, plays the damage effect and sound, switches the
/// grapple off, stops the rocket, marks the run over and shows the death
/// screen; the phone vibrates once per run. After death the camera zooms in.

#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Reflection.h"

namespace orbit {

class Movement;
class PlayerManager;

class WallTouch : public Behaviour {
public:
    Ref<ParticleSystem> Thruster1, Thruster2, Thruster3; ///< the rocket's thruster flames
    Ref<ParticleSystem> Damage;                          ///< the damage effect
    Ref<GameObject> GrapplingManager;                    ///< the grapple manager, switched off at death
    Ref<Camera> CamS;                                    ///< the camera that zooms in after death
    bool shake = false;                                  ///< true once the run is over
    Ref<GameObject> DieUI;                               ///< the death screen
    Ref<AudioSource> DamageSFX;                          ///< the damage sound

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

    /// An emphasis pulse (amplitude 1, frequency 0) while the death vibration has not played.
    void VibrationFeedback();
    /// The preset failure pattern.
    void VibrationTest3();
    /// The death vibration: a 0.5 s constant vibration, once per run, only with haptics switched on.
    void VibrationTest2();

    static void Describe(TypeBuilder<WallTouch>& type);

private:
    Ref<Movement> movement;
    Ref<PlayerManager> playermanager;
    float HapticSet = 0;
    float HapticActive = 0;
};

} // namespace orbit
