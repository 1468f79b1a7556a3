#pragma once
/// The rocket shop's right arrow, in the 3D view: a press steps the carousel one rocket up (not above 7).

#include "platform/audio/AudioSource.h"
#include "platform/render/Animator.h"
#include "platform/scene/Reflection.h"
#include "shop/RocketList.h"

namespace orbit {

class Aright : public Behaviour {
public:
    Ref<RocketList> rocketList; ///< the scene's carousel, found by type at Start
    Ref<Animator> anim;         ///< the arrow's own animator, taken from its object at Start
    Ref<AudioSource> Swoosh;    ///< the sound of a step

    /// Finds the carousel and the arrow's animator.
    void Start() override;
    /// Returns the arrow to rest once its press animation has played through.
    void Update() override;
    /// Steps the carousel when it is not at its end already, with animation and sound.
    void OnPointerDown() override;

    static void Describe(TypeBuilder<Aright>& type);
};

} // namespace orbit
