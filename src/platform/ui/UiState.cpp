/*
 * Routes pointer and keyboard input to on-screen elements and remembers between calls which of
 * them is armed, hovered or focused. A press finds the topmost element, then walks up its
 * ancestors for the control and the scroll view that take it; the holds and the release that
 * follow act on what that press stored. Those targets are kept as Refs and fetched again at each
 * use, because handlers run in between may remove them. The frame's press flags last until
 * frameEnd, so updateHover sees a press only when it runs before that.
 */
#include "platform/ui/UiState.h"

#include "platform/input/Input.h"
#include "platform/input/ScreenSize.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace orbit {

UiState::UiState(Engine& engine) : engine_(engine) {
    // Both are systems of the same engine and end together, so the listener is never left dangling.
    if (Input* input = Input::of(engine)) {
        input->setKeyboardListener(this);
    }
}

UiState* UiState::of(Engine& engine) {
    return engine.findSystem<UiState>();
}

Vector2 UiState::screenSize() const {
    return ScreenSize::pixelsOf(engine_);
}

void UiState::addCanvas(Canvas& canvas) {
    // Adding a canvas twice leaves both the list and the change counter alone, so it does not
    // cause a new hover search.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.push_back(&canvas);
        ++canvasChanges_;
    }
}

void UiState::removeCanvas(Canvas& canvas) {
    const auto kept = std::remove(canvases_.begin(), canvases_.end(), &canvas);
    if (kept != canvases_.end()) {
        canvases_.erase(kept, canvases_.end());
        ++canvasChanges_;
    }
}

UiElement* UiState::elementAt(Vector2 pixel) const {
    return uiElementAt(canvases_, screenSize(), pixel, scratch_);
}

bool UiState::isPointerOverUi() const {
    if (pressedThisFrame_) {
        return pressOverUi_;
    }
    const Input* input = Input::of(engine_);
    return input != nullptr && elementAt(input->mousePosition()) != nullptr;
}

std::vector<UiDrawItem> UiState::drawList() const {
    return uiDrawList(canvases_, screenSize());
}

InputField* UiState::focusedField() const {
    return focused_.get();
}

void UiState::setFocusedField(InputField* field) {
    InputField* previous = focused_.get();
    if (previous == field) {
        return;
    }
    // The edit ends while focused_ still names the old field. The assignment comes last, so the
    // new focus stands even if ending the edit cleared it.
    if (previous != nullptr) {
        previous->endEdit();
    }
    focused_ = field != nullptr ? field->ref<InputField>() : Ref<InputField>();
}

void UiState::clearFocusedField(const InputField* field) {
    // The comparison keeps a field that has already lost the focus from taking it away from its
    // successor.
    if (focused_.get() == field) {
        focused_ = Ref<InputField>();
    }
}

Behaviour* UiState::pointerHandlerFor(const UiElement& element) const {
    for (const Transform* t = &element.gameObject().transform(); t != nullptr; t = t->parent()) {
        const GameObject& object = t->gameObject();
        for (const auto& component : object.components()) {
            // A disabled control is passed over, so the press can reach one further up. A Button
            // that is merely not interactable is still returned and stops the search there.
            if (!component->isActiveAndEnabled()) {
                continue;
            }
            if (component->is<Button>() || component->is<InputField>()) {
                return component.get();
            }
        }
        // A press bubbles up to the canvas, never out of it.
        for (const Canvas* canvas : object.getComponents<Canvas>()) {
            if (canvas->enabled()) {
                return nullptr;
            }
        }
    }
    return nullptr;
}

ScrollView* UiState::scrollViewFor(const UiElement& element) const {
    for (const Transform* t = &element.gameObject().transform(); t != nullptr; t = t->parent()) {
        const GameObject& object = t->gameObject();
        if (auto* view = object.getComponent<ScrollView>(); view != nullptr && view->isActiveAndEnabled()) {
            return view;
        }
        for (const Canvas* canvas : object.getComponents<Canvas>()) {
            if (canvas->enabled()) {
                return nullptr;
            }
        }
    }
    return nullptr;
}

void UiState::pointerHeld(Vector2 pixel) {
    ScrollView* view = pressedScroll_.get();
    if (view == nullptr || !view->pointerHeldAt(pixel)) {
        return;
    }
    // Until the view takes the press as a drag the button stays armed, and the press can still end
    // as a click.
    if (Button* button = pressedButton_.get()) {
        button->pressed_ = false;
        pressedButton_ = Ref<Button>();
    }
}

void UiState::wheel(Vector2 pixel, float notches) {
    UiElement* hit = elementAt(pixel);
    if (ScrollView* view = hit != nullptr ? scrollViewFor(*hit) : nullptr) {
        view->wheel(notches);
    }
}

bool UiState::press(Vector2 pixel) {
    UiElement* hit = elementAt(pixel);
    Behaviour* handler = hit != nullptr ? pointerHandlerFor(*hit) : nullptr;
    // Taken before endEdit below, which may destroy the handler; the Ref is what tells afterwards
    // whether it is still there.
    const Ref<Behaviour> handlerRef = handler != nullptr ? handler->ref() : Ref<Behaviour>();
    // The handler is null for a press on nothing or on an element without a control, so those end
    // the edit too. A press on the focused field itself keeps it going.
    if (InputField* field = focused_.get(); field != nullptr && field != handler) {
        field->endEdit();
    }
    // Set before the early return, so a press that missed the interface also fixes
    // isPointerOverUi's answer, at false, for the rest of the frame.
    pressedThisFrame_ = true;
    pressOverUi_ = hit != nullptr;
    if (hit == nullptr) {
        return false;
    }
    if (ScrollView* view = scrollViewFor(*hit)) {
        pressedScroll_ = view->ref<ScrollView>();
        view->pointerDown(pixel);
    }
    // The end-edit handler above may have removed the element; the press still belongs to the interface.
    if (Behaviour* live = handlerRef.get()) {
        // A button that is not interactable arms nothing, yet the press still counts as the
        // interface's and returns true.
        if (auto* button = live->as<Button>(); button != nullptr && button->interactable) {
            pressedButton_ = button->ref<Button>();
            button->pressed_ = true;
        } else if (auto* field = live->as<InputField>()) {
            field->beginEdit();
        }
    }
    return true;
}

void UiState::release(Vector2 pixel) {
    releasedSinceHover_ = true;
    // The pointer may have moved since the last held frame. This last update lets the view turn
    // the press into a drag and disarm the button before the click is decided.
    pointerHeld(pixel);
    if (ScrollView* view = pressedScroll_.get()) {
        view->pointerUp();
    }
    pressedScroll_ = Ref<ScrollView>();
    Button* button = pressedButton_.get();
    if (button == nullptr) {
        return;
    }
    // Disarmed before click(), so code run by the click finds no armed button, and the button is
    // not touched again once click() returns.
    pressedButton_ = Ref<Button>();
    button->pressed_ = false;
    UiElement* hit = elementAt(pixel);
    // Compares the handlers, not the elements hit: pressing a button's label and releasing over
    // its background is still a click.
    if (hit != nullptr && pointerHandlerFor(*hit) == button) {
        button->click();
    }
}

void UiState::updateHover() {
    const Input* input = Input::of(engine_);
    const Vector2 pointer = input != nullptr ? input->mousePosition() : Vector2();
    const Vector2 screen = screenSize();
    // hoverSearched_ forces the first search, when the stored pointer and screen could match by
    // chance. Canvases are compared by counter, so one removed and another added counts as a
    // change though the list is as long as before.
    if (hoverSearched_ && !pressedThisFrame_ && !releasedSinceHover_ && pointer == hoverPointer_ &&
        screen == hoverScreen_ && canvasChanges_ == hoverCanvasChanges_) {
        return;
    }
    hoverSearched_ = true;
    hoverPointer_ = pointer;
    hoverScreen_ = screen;
    hoverCanvasChanges_ = canvasChanges_;
    releasedSinceHover_ = false;
    Button* now = nullptr;
    // Without an Input nothing is hit, and a button hovered earlier loses its mark below.
    if (UiElement* hit = input != nullptr ? elementAt(pointer) : nullptr) {
        Behaviour* handler = pointerHandlerFor(*hit);
        now = handler != nullptr ? handler->as<Button>() : nullptr;
    }
    Button* before = hoveredButton_.get();
    if (before == now) {
        return;
    }
    if (before != nullptr) {
        before->hovered_ = false;
    }
    if (now != nullptr) {
        now->hovered_ = true;
        hoveredButton_ = now->ref<Button>();
    } else {
        hoveredButton_ = Ref<Button>();
    }
}

void UiState::frameEnd(Engine&) {
    // From here isPointerOverUi tests the live pointer position again.
    pressedThisFrame_ = false;
    pressOverUi_ = false;
}

void UiState::textEntered(std::string_view utf8) {
    if (InputField* field = focused_.get()) {
        field->typeText(utf8);
    }
}

void UiState::keyPressed(std::string_view key) {
    InputField* field = focused_.get();
    if (field == nullptr) {
        return;
    }
    if (key == "backspace") {
        field->backspace();
    } else if (key == "return") {
        field->endEdit();
    }
}

} // namespace orbit
