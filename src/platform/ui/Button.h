#pragma once
/// A clickable element. A click runs the scene's `onClick` bindings in order, then the listeners added by
/// code in the order they were added, and only while the button is interactable, enabled and on an active
/// object. The pointer clicks a button by pressing and releasing on it (the pointer dispatcher does this);
/// code and scripts call click(). `pressed()` and `hovered()` are the pointer's visual state for the
/// renderer. A button always catches the pointer over its rectangle.

#include "platform/scene/Reflection.h"
#include "platform/ui/UiElement.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace orbit {

class UiState;

class Button : public UiElement {
public:
    /// Names a listener added by code, for removing it again. Never 0.
    using ListenerId = std::uint64_t;

    bool interactable = true;           ///< clicks do nothing while false
    std::vector<MethodBinding> onClick; ///< component methods run on every click, set in scene files

    /// Runs the bindings then the listeners, when interactable, enabled and on an active object. A listener
    /// removed during a click (by an earlier one) does not run; one added during a click runs from the next.
    /// Returns whether the click happened.
    bool click();
    /// Adds a code listener; the returned id removes it.
    ListenerId addListener(std::function<void()> listener);
    /// Removes a listener; false when no listener has that id.
    bool removeListener(ListenerId id);
    /// Removes every code listener (the scene's bindings stay).
    void removeAllListeners();
    /// Number of code listeners.
    std::size_t listenerCount() const { return listeners_.size(); }

    /// How many clicks have happened on this button (refused ones not counted), for sounds and looks that
    /// follow clicks without taking part in them.
    std::uint64_t clickCount() const { return clicks_; }

    /// The pointer went down on this button and has not been released yet.
    bool pressed() const { return pressed_; }
    /// The pointer is over this button.
    bool hovered() const { return hovered_; }

    bool isRaycastTarget() const override { return true; }
    void OnDisable() override;

    static void Describe(TypeBuilder<Button>& type);

private:
    friend class UiState;

    std::vector<std::pair<ListenerId, std::function<void()>>> listeners_;
    ListenerId nextId_ = 1;
    std::uint64_t clicks_ = 0;
    bool pressed_ = false;
    bool hovered_ = false;
};

} // namespace orbit
