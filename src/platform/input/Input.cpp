/*
 * Collects device events into per-frame state that components can query. Pointer events, including
 * those made from touches, go through one feed step that applies them or holds them back; applying
 * updates the position, the held state, the edges and the queue of primary events. Keys skip that
 * step and change their sets directly. The end of a frame clears the edges and feeds the held-back
 * events again, so it must run once per frame after the queries.
 */
#include "platform/input/Input.h"

#include "platform/input/KeyboardListener.h"
#include "platform/scene/Engine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace orbit {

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

bool Input::canApplyNow(const HeldBackEvent& event) const {
    // Once one event waits, all later ones wait too, which keeps the order they were fed in.
    if (!heldBack_.empty()) {
        return false;
    }
    if (event.kind == HeldBackEvent::Kind::Move || !validButton(event.button)) {
        return true;
    }
    const auto b = static_cast<std::size_t>(event.button);
    const bool press = event.kind == HeldBackEvent::Kind::Press;
    // A press while held or a release while not is ignored, so it need not wait.
    return held_[b] == press || (!down_[b] && !up_[b]);
}

void Input::apply(const HeldBackEvent& event) {
    // The position changes even when the press or release itself is then ignored.
    position_ = event.pixel;
    if (event.kind == HeldBackEvent::Kind::Move || !validButton(event.button)) {
        return;
    }
    const bool press = event.kind == HeldBackEvent::Kind::Press;
    const auto b = static_cast<std::size_t>(event.button);
    if (held_[b] == press) {
        return;
    }
    held_[b] = press;
    (press ? down_ : up_)[b] = true;
    if (event.button == 0) {
        pending_.push_back({press, event.pixel});
    }
}

void Input::feed(const HeldBackEvent& event) {
    if (canApplyNow(event)) {
        apply(event);
    } else {
        heldBack_.push_back(event);
    }
}

void Input::pointerMoved(Vector2 pixel) {
    feed({HeldBackEvent::Kind::Move, pixel, 0});
}

void Input::pointerPressed(Vector2 pixel, int button) {
    feed({HeldBackEvent::Kind::Press, pixel, button});
}

void Input::pointerReleased(Vector2 pixel, int button) {
    feed({HeldBackEvent::Kind::Release, pixel, button});
}

void Input::wheelScrolled(float notches) {
    if (std::isfinite(notches)) {
        wheel_ += notches;
    }
}

void Input::touchBegan(std::int64_t finger, Vector2 pixel) {
    // While one finger drives the pointer, others are dropped. After it lifts, a finger already
    // down does not take over; only a new touch does.
    if (primaryFinger_) {
        return;
    }
    primaryFinger_ = finger;
    pointerPressed(pixel, 0);
}

void Input::touchMoved(std::int64_t finger, Vector2 pixel) {
    // With no finger driving, the empty optional equals no id, so the move is ignored.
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
    // Runs before the listener is told, so key repeats do not reach it either.
    if (key.empty() || keysHeld_.contains(key)) {
        return;
    }
    if (keyboard_ != nullptr) {
        keyboard_->keyPressed(key);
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
    if (keyboard_ != nullptr) {
        keyboard_->textEntered(utf8);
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

const std::vector<PointerEvent>& Input::takePointerEvents() {
    // Emptied before the swap, or the events handed over last time would go back into the queue.
    taken_.clear();
    taken_.swap(pending_);
    return taken_;
}

float Input::takeWheel() {
    return std::exchange(wheel_, 0.0f);
}

void Input::frameEnd(Engine&) {
    // Edges must be cleared before the waiting events are fed, or the new edges would be lost.
    down_.fill(false);
    up_.fill(false);
    keysDown_.clear();
    keysUp_.clear();
    std::vector<HeldBackEvent> waiting;
    // Feeding needs heldBack_ empty, or everything would wait again. Press, release, press fed
    // before one frame show over three: the release applies here, the second press is held back
    // again behind its edge, and the next frameEnd applies it.
    waiting.swap(heldBack_);
    for (const HeldBackEvent& event : waiting) {
        feed(event);
    }
}

} // namespace orbit
