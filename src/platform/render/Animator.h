#pragma once
/// Plays key-framed states on an object and its children (the stars' blink). Each state is a named
/// clip with its own loop flag and speed; play(name) restarts a state at time 0, and Update advances
/// it by the frame time and poses the targets. A non-looping state holds its last pose once its
/// length has passed; normalizedTime() keeps growing past 1 either way, so "has it finished" is
/// normalizedTime() >= 1.
///
/// The rest pose of every animated target is recorded the first time the animator is used (its Start,
/// or an earlier play() or rebind()); rebind() puts every target back into it and stops playing.
/// A target path naming no object is logged once as a warning and skipped.
///
/// Scene files give "states" as a list of { "name": "Blink", "loop": false, "speed": 1, <clip> } with
/// <clip> as in AnimationClip.h, and "defaultState" (played at Start; "" plays nothing until play()).

#include "platform/Quaternion.h"
#include "platform/render/AnimationClip.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflection.h"

#include <string>
#include <string_view>
#include <vector>

namespace orbit {

struct AnimatorState {
    std::string name;   ///< what play() calls it
    AnimationClip clip; ///< the motion
    bool loop = false;  ///< start over at the end (else hold the last pose)
    float speed = 1.0f; ///< playback rate of this state
};

class Animator : public Behaviour {
public:
    std::vector<AnimatorState> states; ///< the states, by unique name
    std::string defaultState;          ///< played at Start; empty: none
    float speed = 1.0f;                ///< playback rate of every state

    /// Restarts a state at time 0; an unknown name is logged as a warning and changes nothing.
    void play(std::string_view state);
    /// Returns every animated target to its rest pose and stops playing.
    void rebind();
    /// The playing state's name; empty when none plays.
    const std::string& currentStateName() const { return currentState_; }
    /// Seconds into the current state divided by its length (1 for a state of no length); 0 when none
    /// plays. Only layer 0 exists; asking for another is logged and reads 0.
    float normalizedTime(int layer = 0) const;
    /// True while a state plays (a finished non-looping state still counts: it holds its pose).
    bool isPlaying() const { return current_ >= 0; }
    /// A state by name, or nullptr.
    const AnimatorState* findState(std::string_view name) const;

    /// Records the rest pose and plays defaultState.
    void Start() override;
    /// Advances the playing state by the frame time and poses its targets.
    void Update() override;

    static void Describe(TypeBuilder<Animator>& type);

private:
    struct Target {
        std::string path;
        Ref<GameObject> object;
        Vector3 restPosition;
        Quaternion restRotation;
        Vector3 restScale;
    };

    void bind();
    void pose();
    float length() const;

    std::vector<Target> targets_;
    bool bound_ = false;
    int current_ = -1;
    std::string currentState_;
    float stateTime_ = 0.0f;
    float normalizedTime_ = 0.0f; // mirrors normalizedTime() for the state dump
};

template <> struct FieldCodec<AnimatorState> { static const CustomCodec& codec(); };

} // namespace orbit
