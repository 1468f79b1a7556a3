#pragma once
/// The crash as the player notices it: when its object is shown (with the death screen), its image flashes
/// up to `peak` opacity and fades out over `seconds` of game time, and the `Sparks` burst once at the rocket.

#include "platform/render/ParticleSystem.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Image.h"

namespace orbit {

class CrashFlash : public Behaviour {
public:
    float seconds = 0.6f;       ///< how long the flash takes to fade, seconds of game time
    float peak = 0.7f;          ///< the flash's opacity at its brightest, 0 to 1
    Ref<ParticleSystem> Sparks; ///< burst once as the flash starts

    /// Starts the flash from its brightest and bursts the sparks.
    void OnEnable() override;
    /// Fades the flash.
    void Update() override;

    static void Describe(TypeBuilder<CrashFlash>& type);

private:
    void show();

    float elapsed = 0; ///< seconds since the flash started
};

} // namespace orbit
