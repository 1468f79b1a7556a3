/*
 * Finds clicks by polling instead of subscribing. Start walks the object tree once and pairs each
 * button with its current click count; Update compares those pairs with the live counts. Buttons
 * added to the scene after Start are not in the list and stay silent.
 */
#include "effects/ButtonClickSound.h"

#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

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
    if (gameObject().getComponent<AudioSource>() == nullptr) {
        log().warning("ButtonClickSound on '" + gameObject().path() + "' has no AudioSource to play");
    }
    for (Transform* root : gameObject().scene().rootTransforms()) {
        forEachInTree(*root, [&](GameObject& object) {
            for (Button* button : object.getComponents<Button>()) {
                // The present count is the baseline, so clicks made before Start play nothing.
                buttons_.push_back({button->ref<Button>(), button->clickCount()});
            }
        });
    }
}

void ButtonClickSound::Update() {
    bool clicked = false;
    for (Watched& watched : buttons_) {
        // A reference that no longer resolves is skipped. The test is for any difference, so a
        // count going from 3 to 5 within one frame gives one sound, as do two buttons clicked
        // together.
        if (const Button* button = watched.button.get();
            button != nullptr && button->clickCount() != watched.clicks) {
            watched.clicks = button->clickCount();
            clicked = true;
        }
    }
    if (AudioSource* click = gameObject().getComponent<AudioSource>(); clicked && click != nullptr) {
        click->play();
    }
}

void ButtonClickSound::Describe(TypeBuilder<ButtonClickSound>& /*type*/) {}
ORBIT_REGISTER_COMPONENT(ButtonClickSound);

} // namespace orbit
