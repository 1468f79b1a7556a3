#include "effects/CrashFlash.h"

#include "platform/Mathf.h"
#include "platform/Time.h"
#include "platform/scene/GameObject.h"

namespace orbit {

void CrashFlash::OnEnable() {
    elapsed = 0;
    show();
    if (ParticleSystem* sparks = Sparks.get()) {
        sparks->stop();
        sparks->play();
    }
}

void CrashFlash::Update() {
    elapsed += time().deltaTime();
    show();
}

void CrashFlash::show() {
    Image* image = gameObject().getComponent<Image>();
    if (image == nullptr) {
        return;
    }
    const float left = seconds > 0 ? 1.0f - Mathf::Clamp01(elapsed / seconds) : 0.0f;
    // Eased out, so the flash is a sharp hit that lingers a little rather than a linear fade.
    image->color.a = peak * left * left;
}

void CrashFlash::Describe(TypeBuilder<CrashFlash>& type) {
    type.field("seconds", &CrashFlash::seconds)
        .field("peak", &CrashFlash::peak)
        .field("Sparks", &CrashFlash::Sparks)
        .field("elapsed", &CrashFlash::elapsed);
}
ORBIT_REGISTER_COMPONENT(CrashFlash);

} // namespace orbit
