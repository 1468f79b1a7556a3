#pragma once
/// Key-framed motion of objects below an animator: curves of local position, local rotation (Euler
/// degrees, interpolated per angle) or local scale, each for one target addressed by its path of
/// child names from the animator's object ("" = the object itself, "Glow/Core" = a grandchild).
/// Values between keys are linear; before the first key a curve holds the first value, after the
/// last key the last value.
///
/// JSON form of a clip (the part of an animator state that is motion):
///   { "length": 1.0,                           // optional; default: the time of the latest key
///     "curves": [ { "path": "", "property": "scale",
///                   "keys": [ {"time": 0, "value": [1,1,1]}, {"time": 0.5, "value": [2,2,2]} ] } ] }
/// Keys must be in order of time (two keys may share a time to make a jump).

#include "platform/Result.h"
#include "platform/Vector3.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace orbit {

enum class AnimatedProperty { Position, Rotation, Scale };

/// The scene-file name of a property: "position", "rotation" or "scale".
std::string_view animatedPropertyName(AnimatedProperty property);

struct Keyframe {
    float time = 0; ///< seconds from the start of the clip
    Vector3 value;  ///< the property's value at that time
};

struct AnimationCurve {
    std::string path; ///< target below the animator's object; "" = itself
    AnimatedProperty property = AnimatedProperty::Position; ///< what the curve drives
    std::vector<Keyframe> keys;                             ///< in order of time; at least one

    /// The value at a time in seconds.
    Vector3 evaluate(float time) const;
};

struct AnimationClip {
    std::vector<AnimationCurve> curves; ///< what moves
    float length = 0;                   ///< seconds of one pass

    /// Reads the JSON form; the error names the curve and key at fault. Extra keys in the object are
    /// left to the caller (`allowedExtra`), anything else unknown is an error.
    static Result<AnimationClip> fromJson(const nlohmann::json& value,
                                          const std::vector<std::string_view>& allowedExtra = {});
    /// Writes the JSON form into an object (adds "length" and "curves").
    void toJson(nlohmann::json& out) const;
};

} // namespace orbit
