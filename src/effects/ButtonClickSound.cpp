#include "effects/ButtonClickSound.h"

#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"

namespace orbit {
namespace {

template <typename Visit> void forEachInTree(Transform& transform, const Visit& visit) {
    visit(transform.gameObject());
    for (int i = 0; i < transform.childCount(); ++i) {
        forEachInTree(transform.child(i), visit);
    }
}

} // namespace

void ButtonClickSound::Start() {
    AudioSource* own = gameObject().getComponent<AudioSource>();
    if (own == nullptr) {
        log().warning("ButtonClickSound on '" + gameObject().path() + "' has no AudioSource to play");
        return;
    }
    // Weak, so a button that outlives this object (one surviving a scene load) clicks silently.
    const Ref<AudioSource> source = own->ref<AudioSource>();
    for (Transform* root : gameObject().scene().rootTransforms()) {
        forEachInTree(*root, [&](GameObject& object) {
            for (Button* button : object.getComponents<Button>()) {
                button->addListener([source] {
                    if (AudioSource* click = source.get(); click != nullptr && click->isActiveAndEnabled()) {
                        click->play();
                    }
                });
            }
        });
    }
}

void ButtonClickSound::Describe(TypeBuilder<ButtonClickSound>& /*type*/) {}
ORBIT_REGISTER_COMPONENT(ButtonClickSound);

} // namespace orbit
