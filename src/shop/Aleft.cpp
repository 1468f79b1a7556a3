#include "shop/Aleft.h"

#include "platform/scene/Scene.h"
#include "shop/ArrowFeedback.h"
#include "shop/SceneChecks.h"

namespace orbit {

void Aleft::Start() {
    if (RocketList* found = scene().findObjectOfType<RocketList>()) {
        rocketList = found->ref<RocketList>();
    }
    if (Animator* own = getComponent<Animator>()) {
        anim = own->ref<Animator>();
    }
    WarnUnsetReferences(*this);
}

void Aleft::Update() {
    RestArrowWhenPlayed(anim.get());
}

void Aleft::OnPointerDown() {
    RocketList* list = rocketList.get();
    // At the end of the carousel a press does nothing at all: no step, no animation, no sound.
    if (list == nullptr || !(list->PlusNummer > 0)) {
        return;
    }
    list->PlusNummer -= 1;
    PlayArrowStep(anim.get(), Swoosh.get());
}

void Aleft::Describe(TypeBuilder<Aleft>& type) {
    type.field("rocketList", &Aleft::rocketList).field("anim", &Aleft::anim).field("Swoosh", &Aleft::Swoosh);
}
ORBIT_REGISTER_COMPONENT(Aleft);

} // namespace orbit
