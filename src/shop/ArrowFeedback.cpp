#include "shop/ArrowFeedback.h"

#include "platform/audio/AudioSource.h"
#include "platform/render/Animator.h"

namespace orbit {

void PlayArrowStep(Animator* anim, AudioSource* swoosh) {
    if (anim != nullptr) {
        anim->play(kArrowPressState);
    }
    // Quick taps do not restart the sound, so a run of steps is one swoosh rather than a stutter.
    if (swoosh != nullptr && !swoosh->isPlaying()) {
        swoosh->play();
    }
}

void RestArrowWhenPlayed(Animator* anim) {
    if (anim != nullptr && anim->normalizedTime(0) >= 1.0f) {
        anim->rebind();
    }
}

} // namespace orbit
