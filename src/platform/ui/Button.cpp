/*
 * Runs a click through two stages, scene bindings and then code listeners, while allowing either
 * to change the listener list or remove the button itself. To survive that, click() works from
 * local copies and checks a weak handle before it touches members again. Listeners are known by
 * id, not by position.
 */
#include "platform/ui/Button.h"

#include "platform/Log.h"

#include <algorithm>

namespace orbit {

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) {
        return false;
    }
    // Counted before any handler runs, so a handler that reads clickCount() sees this click
    // included.
    ++clicks_;
    const Ref<Button> self = ref<Button>();
    // Copied: a binding may change the list (a scene reload removes this button altogether).
    const std::vector<MethodBinding> bindings = onClick;
    for (const MethodBinding& binding : bindings) {
        if (!binding.invoke()) {
            log().warning("Button '" + gameObject().path() + "': click binding '" + binding.method +
                          "' has lost its target");
        }
        // The button may be gone now, so no member may be read; the click still counts as having
        // happened.
        if (!self) {
            return true;
        }
    }
    // Only ids are collected, after the bindings have run. With ids 1, 2 and 3, if listener 1
    // removes 2, the lookup below misses 2 and goes on to 3.
    std::vector<ListenerId> ids;
    ids.reserve(listeners_.size());
    for (const auto& [id, listener] : listeners_) {
        ids.push_back(id);
    }
    for (ListenerId id : ids) {
        if (!self) {
            return true;
        }
        const auto found = std::find_if(listeners_.begin(), listeners_.end(),
                                        [id](const auto& entry) { return entry.first == id; });
        if (found != listeners_.end()) {
            // A copy, so the listener may remove itself while it runs.
            const std::function<void()> listener = found->second;
            listener();
        }
    }
    return true;
}

Button::ListenerId Button::addListener(std::function<void()> listener) {
    // Ids count upwards and are not reused after removal, so an old id cannot remove a newer
    // listener.
    const ListenerId id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

bool Button::removeListener(ListenerId id) {
    const auto found = std::find_if(listeners_.begin(), listeners_.end(),
                                    [id](const auto& entry) { return entry.first == id; });
    if (found == listeners_.end()) {
        return false;
    }
    listeners_.erase(found);
    return true;
}

void Button::removeAllListeners() {
    listeners_.clear();
}

// Clears the pointer state so that a button disabled while held does not come back looking
// pressed.
void Button::OnDisable() {
    pressed_ = false;
    hovered_ = false;
}

void Button::Describe(TypeBuilder<Button>& type) {
    type.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
}

ORBIT_REGISTER_COMPONENT(Button);

} // namespace orbit
