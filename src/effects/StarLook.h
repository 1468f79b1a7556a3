#pragma once
/// Plays a star's blink, the animator state "StarBlk" of its own object: at once for AnimationIndex 2,
/// after DelayTime seconds for 3, never for any other value.

#include "platform/render/Animator.h"
#include "platform/scene/Reflection.h"

namespace orbit {

class StarLook : public Behaviour {
public:
    float AnimationIndex = 0; ///< 2: blink now, 3: blink after DelayTime
    float DelayTime = 0;      ///< seconds, for AnimationIndex 3
    Ref<Animator> anim;       ///< the own object's animator, taken at start

    void Start() override;

    static void Describe(TypeBuilder<StarLook>& type);

private:
    Routine AnimationDelay();
};

} // namespace orbit
