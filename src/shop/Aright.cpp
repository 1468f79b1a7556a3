#include "shop/Aright.h"

#include "platform/scene/Scene.h"
#include "shop/ArrowFeedback.h"
#include "shop/SceneChecks.h"

namespace orbit {

void Aright::Start() {
    if (RocketList* found = scene().findObjectOfType<RocketList>()) {
        rocketList = found->ref<RocketList>();
    }
    if (Animator* own = getComponent<Animator>()) {
        anim = own->ref<Animator>();
    }
    WarnUnsetReferences(*this);
}

void Aright::Update() {
    RestArrowWhenPlayed(anim.get());
}

void Aright::OnPointerDown() {
    RocketList* list = rocketList.get();
    // At the end of the carousel a press does nothing at all: no step, no animation, no sound.
    if (list == nullptr || !(list->PlusNummer < 7)) {
        return;
    }
    list->PlusNummer += 1;
    PlayArrowStep(anim.get(), Swoosh.get());
}

void Aright::Describe(TypeBuilder<Aright>& type) {
    type.field("rocketList", &Aright::rocketList)
        .field("anim", &Aright::anim)
        .field("Swoosh", &Aright::Swoosh);
}
ORBIT_REGISTER_COMPONENT(Aright);

} // namespace orbit
