/*
 * Start takes the object's animator, then plays the blink state directly or through a waiting
 * routine, depending on AnimationIndex.
 */
#include "effects/StarLook.h"

namespace orbit {
namespace {

constexpr std::string_view kBlinkState = "StarBlk";

} // namespace

void StarLook::Start() {
    Animator* own = getComponent<Animator>();
    // Without an animator the reference is empty, and the checks before each play skip the blink.
    anim = own != nullptr ? own->ref<Animator>() : Ref<Animator>();
    if (AnimationIndex == 2) {
        if (anim) {
            anim->play(kBlinkState);
        }
    } else if (AnimationIndex == 3) {
        startRoutine(AnimationDelay());
    }
}

Routine StarLook::AnimationDelay() {
    co_await WaitForSeconds{DelayTime};
    // Checked after the wait, because the animator may have gone in the meantime.
    if (anim) {
        anim->play(kBlinkState);
    }
}

void StarLook::Describe(TypeBuilder<StarLook>& type) {
    type.field("AnimationIndex", &StarLook::AnimationIndex)
        .field("DelayTime", &StarLook::DelayTime)
        .field("anim", &StarLook::anim);
}
ORBIT_REGISTER_COMPONENT(StarLook);

} // namespace orbit
