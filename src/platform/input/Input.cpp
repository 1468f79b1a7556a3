#include "platform/input/Input.h"

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/NumberText.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiTree.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace orbit {
namespace {

template <typename T> void eraseValue(std::vector<T*>& list, const T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

} // namespace

Input::Input(Engine& engine) : engine_(engine) {}

Input::~Input() = default;

Input* Input::of(Engine& engine) {
    return engine.findSystem<Input>();
}

std::string Input::keyName(std::string_view name) {
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (key == "esc") {
        return "escape";
    }
    if (key == "enter") {
        return "return";
    }
    return key;
}

bool Input::setScreenSize(Vector2 pixels) {
    if (!(pixels.x > 0.0f && pixels.y > 0.0f && std::isfinite(pixels.x) && std::isfinite(pixels.y))) {
        engine_.log().error("Input: screen size " + NumberText(pixels.x) + "x" + NumberText(pixels.y) +
                            " refused: width and height must be positive; keeping " +
                            NumberText(screenSize_.x) + "x" + NumberText(screenSize_.y));
        return false;
    }
    screenSize_ = pixels;
    return true;
}

void Input::pointerMoved(Vector2 pixel) {
    position_ = pixel;
}

void Input::pointerPressed(Vector2 pixel, int button) {
    position_ = pixel;
    if (!validButton(button)) {
        return;
    }
    const auto b = static_cast<std::size_t>(button);
    if (held_[b]) {
        return;
    }
    held_[b] = true;
    down_[b] = true;
    if (button == 0) {
        pending_.push_back({true, pixel});
    }
}

void Input::pointerReleased(Vector2 pixel, int button) {
    position_ = pixel;
    if (!validButton(button)) {
        return;
    }
    const auto b = static_cast<std::size_t>(button);
    if (!held_[b]) {
        return;
    }
    held_[b] = false;
    up_[b] = true;
    if (button == 0) {
        pending_.push_back({false, pixel});
    }
}

void Input::touchBegan(std::int64_t finger, Vector2 pixel) {
    if (primaryFinger_) {
        return;
    }
    primaryFinger_ = finger;
    pointerPressed(pixel, 0);
}

void Input::touchMoved(std::int64_t finger, Vector2 pixel) {
    if (primaryFinger_ == finger) {
        pointerMoved(pixel);
    }
}

void Input::touchEnded(std::int64_t finger, Vector2 pixel) {
    if (primaryFinger_ != finger) {
        return;
    }
    primaryFinger_.reset();
    pointerReleased(pixel, 0);
}

void Input::keyDown(std::string_view name) {
    std::string key = keyName(name);
    if (key.empty() || keysHeld_.contains(key)) {
        return;
    }
    if (InputField* field = focused_.get()) {
        if (key == "backspace") {
            field->backspace();
        } else if (key == "return") {
            field->endEdit();
        }
    }
    keysDown_.insert(key);
    keysHeld_.insert(std::move(key));
}

void Input::keyUp(std::string_view name) {
    std::string key = keyName(name);
    const auto held = keysHeld_.find(key);
    if (held == keysHeld_.end()) {
        return;
    }
    keysHeld_.erase(held);
    keysUp_.insert(std::move(key));
}

void Input::textEntered(std::string_view utf8) {
    if (InputField* field = focused_.get()) {
        field->typeText(utf8);
    }
}

bool Input::getMouseButtonDown(int button) const {
    return validButton(button) && down_[static_cast<std::size_t>(button)];
}

bool Input::getMouseButtonUp(int button) const {
    return validButton(button) && up_[static_cast<std::size_t>(button)];
}

bool Input::getMouseButton(int button) const {
    return validButton(button) && held_[static_cast<std::size_t>(button)];
}

bool Input::getKey(std::string_view name) const {
    return keysHeld_.contains(keyName(name));
}

bool Input::getKeyDown(std::string_view name) const {
    return keysDown_.contains(keyName(name));
}

bool Input::getKeyUp(std::string_view name) const {
    return keysUp_.contains(keyName(name));
}

bool Input::isPointerOverUi() const {
    return elementAt(position_) != nullptr;
}

UiElement* Input::elementAt(Vector2 pixel) const {
    return uiElementAt(canvases_, screenSize_, pixel);
}

std::vector<UiDrawItem> Input::uiDrawList() const {
    return orbit::uiDrawList(canvases_, screenSize_);
}

InputField* Input::focusedField() const {
    return focused_.get();
}

GameObject* Input::pressedObject() const {
    return pressedObject_.get();
}

void Input::addCamera(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) {
        cameras_.push_back(&camera);
    }
}

void Input::removeCamera(Camera& camera) {
    eraseValue(cameras_, &camera);
}

void Input::addCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.push_back(&canvas);
    }
}

void Input::removeCanvas(Canvas& canvas) {
    eraseValue(canvases_, &canvas);
}

void Input::setFocusedField(InputField* field) {
    InputField* previous = focused_.get();
    if (previous == field) {
        return;
    }
    if (previous != nullptr) {
        previous->endEdit();
    }
    focused_ = field != nullptr ? field->ref<InputField>() : Ref<InputField>();
}

void Input::clearFocusedField(const InputField* field) {
    if (focused_.get() == field) {
        focused_ = Ref<InputField>();
    }
}

Behaviour* Input::pointerHandlerFor(const UiElement& element) const {
    for (const Transform* t = &element.gameObject().transform(); t != nullptr; t = t->parent()) {
        const GameObject& object = t->gameObject();
        for (const auto& component : object.components()) {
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

void Input::sendToObject(GameObject& object, void (Behaviour::*call)()) {
    // Handlers may add or remove components (or the object), so the targets are fixed first and
    // re-checked before each call.
    std::vector<Ref<Behaviour>> targets;
    for (const auto& component : object.components()) {
        if (component->isActiveAndEnabled()) {
            targets.push_back(component->ref());
        }
    }
    for (const Ref<Behaviour>& target : targets) {
        if (Behaviour* component = target.get(); component != nullptr && component->isActiveAndEnabled()) {
            (component->*call)();
        }
    }
}

GameObject* Input::pickObject(Vector3 origin, Vector3 direction, float maxDistance) const {
    if (picker_) {
        return picker_(origin, direction, maxDistance);
    }
    const PhysicsWorld* physics = PhysicsWorld::of(engine_);
    Collider* collider = physics != nullptr ? physics->pickCollider(origin, direction, maxDistance) : nullptr;
    return collider != nullptr ? &collider->gameObject() : nullptr;
}

void Input::handlePress(Vector2 pixel) {
    UiElement* hit = elementAt(pixel);
    Behaviour* handler = hit != nullptr ? pointerHandlerFor(*hit) : nullptr;
    const Ref<Behaviour> handlerRef = handler != nullptr ? handler->ref() : Ref<Behaviour>();
    if (InputField* field = focused_.get(); field != nullptr && field != handler) {
        field->endEdit();
    }
    if (hit != nullptr) {
        // The end-edit handler above may have removed the element; the press still belongs to the interface.
        if (Behaviour* live = handlerRef.get()) {
            if (auto* button = live->as<Button>(); button != nullptr && button->interactable) {
                pressedButton_ = button->ref<Button>();
                button->pressed_ = true;
            } else if (auto* field = live->as<InputField>()) {
                field->beginEdit();
            }
        }
        return;
    }
    Camera* camera = Camera::main(engine_.scene());
    if (camera == nullptr) {
        return;
    }
    const Ray ray = camera->screenPointToRay(pixel, screenSize_);
    GameObject* object = pickObject(ray.origin, ray.direction, camera->farClip);
    if (object == nullptr || !object->activeInHierarchy()) {
        return;
    }
    pressedObject_ = object->ref();
    sendToObject(*object, &Behaviour::OnPointerDown);
}

void Input::handleRelease(Vector2 pixel) {
    if (Button* button = pressedButton_.get()) {
        pressedButton_ = Ref<Button>();
        button->pressed_ = false;
        UiElement* hit = elementAt(pixel);
        if (hit != nullptr && pointerHandlerFor(*hit) == button) {
            button->click();
        }
    }
    GameObject* object = pressedObject_.get();
    pressedObject_ = Ref<GameObject>();
    if (object != nullptr && object->activeInHierarchy()) {
        sendToObject(*object, &Behaviour::OnPointerUp);
    }
}

void Input::updateHover() {
    Button* now = nullptr;
    if (UiElement* hit = elementAt(position_)) {
        if (Behaviour* handler = pointerHandlerFor(*hit)) {
            now = handler->as<Button>();
        }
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

void Input::pointerEvents(Engine&) {
    // Handlers may feed new events (rarely); those wait for the next frame.
    std::vector<PointerEvent> events;
    events.swap(pending_);
    for (const PointerEvent& event : events) {
        if (event.press) {
            handlePress(event.position);
        } else {
            handleRelease(event.position);
        }
    }
    updateHover();
}

void Input::frameEnd(Engine&) {
    down_.fill(false);
    up_.fill(false);
    keysDown_.clear();
    keysUp_.clear();
}

} // namespace orbit
