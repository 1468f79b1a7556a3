#include "shop/Minus.h"

#include "platform/scene/Scene.h"
#include "shop/ArrowFeedback.h"
#include "shop/SceneChecks.h"

namespace orbit {

void Minus::Start() {
    if (BiomeList* found = scene().findObjectOfType<BiomeList>()) {
        biomeList = found->ref<BiomeList>();
    }
    if (Animator* own = getComponent<Animator>()) {
        anim = own->ref<Animator>();
    }
    WarnUnsetReferences(*this);
}

void Minus::Update() {
    RestArrowWhenPlayed(anim.get());
}

void Minus::OnPointerDown() {
    BiomeList* list = biomeList.get();
    // At the end of the carousel a press does nothing at all: no step, no animation, no sound.
    if (list == nullptr || !(list->PlusNummerB > 0)) {
        return;
    }
    list->PlusNummerB -= 1;
    PlayArrowStep(anim.get(), Swoosh.get());
}

void Minus::Describe(TypeBuilder<Minus>& type) {
    type.field("biomeList", &Minus::biomeList).field("anim", &Minus::anim).field("Swoosh", &Minus::Swoosh);
}
ORBIT_REGISTER_COMPONENT(Minus);

} // namespace orbit
