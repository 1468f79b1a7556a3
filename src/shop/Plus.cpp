#include "shop/Plus.h"

#include "platform/scene/Scene.h"
#include "shop/ArrowFeedback.h"
#include "shop/SceneChecks.h"

namespace orbit {

void Plus::Start() {
    if (BiomeList* found = scene().findObjectOfType<BiomeList>()) {
        biomeList = found->ref<BiomeList>();
    }
    if (Animator* own = getComponent<Animator>()) {
        anim = own->ref<Animator>();
    }
    WarnUnsetReferences(*this);
}

void Plus::Update() {
    RestArrowWhenPlayed(anim.get());
}

void Plus::OnPointerDown() {
    BiomeList* list = biomeList.get();
    // At the end of the carousel a press does nothing at all: no step, no animation, no sound.
    if (list == nullptr || !(list->PlusNummerB < 3)) {
        return;
    }
    list->PlusNummerB += 1;
    PlayArrowStep(anim.get(), Swoosh.get());
}

void Plus::Describe(TypeBuilder<Plus>& type) {
    type.field("biomeList", &Plus::biomeList).field("anim", &Plus::anim).field("Swoosh", &Plus::Swoosh);
}
ORBIT_REGISTER_COMPONENT(Plus);

} // namespace orbit
