#pragma once
/// What the four carousel arrows share: the feedback of a step, and the return to the resting pose once
/// the press animation has played through.

#include <string_view>

namespace orbit {

class Animator;
class AudioSource;

/// The animator state every arrow plays on a step.
inline constexpr std::string_view kArrowPressState = "Right";

/// Plays the press animation and, unless it is still playing from an earlier step, the swoosh. Either
/// may be missing.
void PlayArrowStep(Animator* anim, AudioSource* swoosh);
/// Rebinds the animator (back to its resting pose) once the state it plays has reached normalised time 1.
void RestArrowWhenPlayed(Animator* anim);

} // namespace orbit
