/*
 * Plays clips on a tree of objects and converts their states to and from JSON. bind() resolves the
 * curve paths once and stores each target with its rest pose; play() selects a state by index and
 * poses it at once; Update() advances stateTime_ and calls pose(), which maps that time into the
 * clip and writes the curve values to the targets. bind() has to run before the first pose(), or
 * the rest pose would be lost, so each entry point that needs targets calls it first.
 */
#include "platform/render/Animator.h"

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace orbit {
namespace {

using json = nlohmann::json;

// Returns the error text, or an empty string on success.
std::string readState(void* field, const json& value, ReferenceResolver&) {
    auto& state = *static_cast<AnimatorState*>(field);
    if (!value.is_object() || !value.contains("name") || !value["name"].is_string() ||
        value["name"].get<std::string>().empty()) {
        return "an animator state must be an object with a \"name\"";
    }
    // Starts from defaults so that keys left out of the JSON do not keep values from an earlier
    // read. An error found after this point leaves the field partly filled.
    state = AnimatorState{};
    state.name = value["name"].get<std::string>();
    const std::string where = "state '" + state.name + "'";
    if (value.contains("loop")) {
        if (!value["loop"].is_boolean()) {
            return where + ": \"loop\" must be true or false";
        }
        state.loop = value["loop"].get<bool>();
    }
    if (value.contains("speed")) {
        if (!value["speed"].is_number()) {
            return where + ": \"speed\" must be a number";
        }
        state.speed = value["speed"].get<float>();
    }
    // The state's own keys share one object with the clip's, so they are named here as allowed;
    // any other unknown key is refused by the clip reader.
    Result<AnimationClip> clip = AnimationClip::fromJson(value, {"name", "loop", "speed"});
    if (!clip) {
        return where + ": " + clip.error();
    }
    state.clip = std::move(clip.value());
    return {};
}

void writeState(const void* field, json& out) {
    const auto& state = *static_cast<const AnimatorState*>(field);
    // This assignment replaces the whole object, so it must come before toJson, which adds the
    // clip's keys to it.
    out = {{"name", state.name}, {"loop", state.loop}, {"speed", state.speed}};
    state.clip.toJson(out);
}

void copyState(void* field, const void* source) {
    *static_cast<AnimatorState*>(field) = *static_cast<const AnimatorState*>(source);
}

} // namespace

const CustomCodec& FieldCodec<AnimatorState>::codec() {
    static const CustomCodec codec{"animator state", &readState, &writeState, &copyState};
    return codec;
}

// The pointer refers into `states` and is valid only until that vector is changed.
const AnimatorState* Animator::findState(std::string_view name) const {
    const auto found =
        std::find_if(states.begin(), states.end(), [&](const AnimatorState& s) { return s.name == name; });
    return found == states.end() ? nullptr : &*found;
}

void Animator::Start() {
    bind();
    // A state started by play() before Start keeps running instead of being replaced by the
    // default.
    if (!defaultState.empty() && current_ < 0) {
        play(defaultState);
    }
}

// Collects one target per distinct path over all states, so states that share a path share its
// rest pose. bound_ stays set, even after rebind(), so an animated pose is never recorded as the
// rest pose.
void Animator::bind() {
    if (bound_) {
        return;
    }
    bound_ = true;
    for (const AnimatorState& state : states) {
        for (const AnimationCurve& curve : state.clip.curves) {
            const bool known = std::any_of(targets_.begin(), targets_.end(),
                                           [&](const Target& t) { return t.path == curve.path; });
            if (known) {
                continue;
            }
            Transform* found = curve.path.empty() ? &transform() : transform().find(curve.path);
            if (found == nullptr) {
                log().warning("Animator on '" + gameObject().path() + "': state '" + state.name +
                              "' animates '" + curve.path + "', which is not below the animator's object");
                // The entry without an object marks the path as known, so later curves with it do
                // not warn again; pose() and rebind() skip it.
                targets_.push_back({curve.path, {}, {}, {}, {}});
                continue;
            }
            targets_.push_back({curve.path, found->gameObject().ref(), found->localPosition(),
                                found->localRotation(), found->localScale()});
        }
    }
}

void Animator::play(std::string_view state) {
    const auto found =
        std::find_if(states.begin(), states.end(), [&](const AnimatorState& s) { return s.name == state; });
    if (found == states.end()) {
        log().warning("Animator on '" + gameObject().path() + "': no state '" + std::string(state) + "'");
        return;
    }
    bind();
    current_ = static_cast<int>(found - states.begin());
    currentState_ = found->name;
    stateTime_ = 0.0f;
    normalizedTime_ = 0.0f;
    // Poses at time 0 now, so the targets do not show the old pose until the next Update.
    pose();
}

void Animator::rebind() {
    bind();
    for (const Target& target : targets_) {
        if (GameObject* object = target.object.get()) {
            object->transform().setLocalPosition(target.restPosition);
            object->transform().setLocalRotation(target.restRotation);
            object->transform().setLocalScale(target.restScale);
        }
    }
    // With no current state Update returns early, so the restored rest pose is not overwritten.
    current_ = -1;
    currentState_.clear();
    stateTime_ = 0.0f;
    normalizedTime_ = 0.0f;
}

float Animator::length() const {
    return current_ >= 0 ? states[static_cast<std::size_t>(current_)].clip.length : 0.0f;
}

float Animator::normalizedTime(int layer) const {
    if (layer != 0) {
        log().warning("Animator on '" + gameObject().path() + "': there is no layer " +
                      std::to_string(layer));
        return 0.0f;
    }
    return normalizedTime_;
}

void Animator::Update() {
    // current_ is an index into a public vector, so it is checked again in case the list has
    // become shorter.
    if (current_ < 0 || current_ >= static_cast<int>(states.size())) {
        return;
    }
    // The two rates multiply: a frame of 0.02 s with animator speed 2 and state speed 0.5 advances
    // the state by 0.02 s.
    stateTime_ += time().deltaTime() * speed * states[static_cast<std::size_t>(current_)].speed;
    pose();
}

void Animator::pose() {
    const AnimatorState& state = states[static_cast<std::size_t>(current_)];
    const float clipLength = length();
    // Taken from the unwrapped time, so it passes 1 for looping states too. With length 1 and
    // stateTime_ 2.5 it is 2.5, while a looping state samples at 0.5 and a non-looping one at 1. A
    // clip of no length reads 1, finished from the start, which also avoids dividing by zero.
    normalizedTime_ = clipLength > 0.0f ? stateTime_ / clipLength : 1.0f;
    // A negative speed can take the time below zero; the clip is then sampled at its start.
    float t = std::max(stateTime_, 0.0f);
    if (clipLength > 0.0f) {
        t = state.loop ? std::fmod(t, clipLength) : std::min(t, clipLength);
    }
    // Only the current state's curves are written, so a target moved by an earlier state but not
    // by this one keeps its last pose until rebind().
    for (const AnimationCurve& curve : state.clip.curves) {
        const auto target = std::find_if(targets_.begin(), targets_.end(),
                                         [&](const Target& x) { return x.path == curve.path; });
        GameObject* object = target != targets_.end() ? target->object.get() : nullptr;
        if (object == nullptr) {
            continue;
        }
        const Vector3 value = curve.evaluate(t);
        switch (curve.property) {
        case AnimatedProperty::Position:
            object->transform().setLocalPosition(value);
            break;
        case AnimatedProperty::Rotation:
            object->transform().setLocalEulerAngles(value);
            break;
        case AnimatedProperty::Scale:
            object->transform().setLocalScale(value);
            break;
        }
    }
}

void Animator::Describe(TypeBuilder<Animator>& type) {
    type.field("states", &Animator::states)
        .field("defaultState", &Animator::defaultState)
        .field("speed", &Animator::speed)
        .field("currentState", &Animator::currentState_)
        .field("stateTime", &Animator::stateTime_)
        .field("normalizedTime", &Animator::normalizedTime_)
        .method("play", &Animator::play)
        .method("rebind", &Animator::rebind);
}
ORBIT_REGISTER_COMPONENT(Animator);

} // namespace orbit
