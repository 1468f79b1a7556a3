/*
 * Reads, writes and samples key-framed clips. fromJson checks the clip object and passes each
 * curve to readCurve, which returns either a complete curve or an error naming the spot; the first
 * error ends the whole read. The checks made there, at least one key and times that never go down,
 * are what evaluate's binary search and the derived clip length rely on. toJson writes the same
 * form back.
 */
#include "platform/render/AnimationClip.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

namespace orbit {
namespace {

using json = nlohmann::json;

// The order must match AnimatedProperty, because the index is cast to the enum when reading and
// back when writing: "rotation" is at index 1, which is AnimatedProperty::Rotation.
constexpr std::array<std::string_view, 3> kPropertyNames{"position", "rotation", "scale"};

// Checks the size and all three elements before writing, so `out` is untouched when this returns
// false.
bool readVector(const json& value, Vector3& out) {
    if (!value.is_array() || value.size() != 3 ||
        !std::all_of(value.begin(), value.end(), [](const json& n) { return n.is_number(); })) {
        return false;
    }
    out = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    return true;
}

Result<AnimationCurve> readCurve(const json& value, const std::string& where) {
    if (!value.is_object()) {
        return Error{where + ": must be an object {\"path\", \"property\", \"keys\"}"};
    }
    AnimationCurve curve;
    for (const auto& [key, item] : value.items()) {
        if (key == "path") {
            if (!item.is_string()) {
                return Error{where + ": \"path\" must be a text (\"\" for the animator's own object)"};
            }
            curve.path = item.get<std::string>();
        } else if (key == "property") {
            // A value that is not a string takes the end iterator too, so wrong type and unknown
            // name share one error and get<std::string>() is never called on a non-string.
            const auto found = item.is_string() ? std::find(kPropertyNames.begin(), kPropertyNames.end(),
                                                            item.get<std::string>())
                                                : kPropertyNames.end();
            if (found == kPropertyNames.end()) {
                return Error{where + ": \"property\" must be \"position\", \"rotation\" or \"scale\""};
            }
            curve.property = static_cast<AnimatedProperty>(found - kPropertyNames.begin());
        } else if (key != "keys") {
            // "keys" passes through the loop unread and is checked below; any other key is
            // refused, which catches misspellings.
            return Error{where + ": unknown key '" + key + "'"};
        }
    }
    // Only "path" may be left out: the curve then keeps its empty path, the animator's own object.
    if (!value.contains("property")) {
        return Error{where + ": needs \"property\""};
    }
    if (!value.contains("keys") || !value["keys"].is_array() || value["keys"].empty()) {
        return Error{where + ": needs \"keys\", a list of at least one {\"time\", \"value\"}"};
    }
    for (std::size_t i = 0; i < value["keys"].size(); ++i) {
        const json& key = value["keys"][i];
        const std::string at = where + " key " + std::to_string(i);
        Keyframe frame;
        // Exactly two members, with both names present, leaves no room for an extra key, so no
        // separate unknown-key check is needed.
        if (!key.is_object() || key.size() != 2 || !key.contains("time") || !key["time"].is_number() ||
            !key.contains("value") || !readVector(key["value"], frame.value)) {
            return Error{at + ": must be {\"time\": seconds, \"value\": [x, y, z]}"};
        }
        frame.time = key["time"].get<float>();
        // Equal times pass, since they make a jump: 0, 0.5, 0.5 is accepted, while 0, 0.5, 0.4
        // fails at key 2.
        if (frame.time < 0.0f || (!curve.keys.empty() && frame.time < curve.keys.back().time)) {
            return Error{at + ": times must not be negative and must not go down"};
        }
        curve.keys.push_back(frame);
    }
    return curve;
}

} // namespace

std::string_view animatedPropertyName(AnimatedProperty property) {
    return kPropertyNames[static_cast<std::size_t>(property)];
}

Vector3 AnimationCurve::evaluate(float time) const {
    if (keys.empty()) {
        return {};
    }
    // Besides holding the first value, this guarantees that the search below cannot return the
    // first key, so `next - 1` is valid.
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    // The first key after the time; equal times resolve to the later key, so jumps land on their new value.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    if (next == keys.end()) {
        return keys.back().value;
    }
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    // The fraction is the share of the span already passed: with keys at 1 and 3 seconds, time 1.5
    // gives 0.5 / 2 = 0.25, a quarter of the way from a to b.
    return span > 0.0f ? Vector3::LerpUnclamped(a.value, b.value, (time - a.time) / span) : b.value;
}

Result<AnimationClip> AnimationClip::fromJson(const json& value,
                                              const std::vector<std::string_view>& allowedExtra) {
    if (!value.is_object()) {
        return Error{"must be an object with \"curves\""};
    }
    AnimationClip clip;
    bool lengthGiven = false;
    for (const auto& [key, item] : value.items()) {
        if (key == "length") {
            if (!item.is_number() || item.get<float>() < 0.0f) {
                return Error{"\"length\" must be a number of seconds, not negative"};
            }
            clip.length = item.get<float>();
            lengthGiven = true;
        } else if (key == "curves") {
            if (!item.is_array()) {
                return Error{"\"curves\" must be a list"};
            }
            for (std::size_t i = 0; i < item.size(); ++i) {
                Result<AnimationCurve> curve = readCurve(item[i], "curve " + std::to_string(i));
                if (!curve) {
                    return Error{curve.error()};
                }
                clip.curves.push_back(std::move(curve.value()));
            }
        } else if (std::find(allowedExtra.begin(), allowedExtra.end(), key) == allowedExtra.end()) {
            return Error{"unknown key '" + key + "'"};
        }
    }
    // Without a given length the clip lasts until its latest key: curves ending at 0.5 and 1.25
    // give 1.25, and no curves give 0. back() is valid because readCurve refuses an empty key
    // list. A given length is kept even if keys lie beyond it.
    if (!lengthGiven) {
        for (const AnimationCurve& curve : clip.curves) {
            clip.length = std::max(clip.length, curve.keys.back().time);
        }
    }
    return clip;
}

// Sets two members and leaves the others in `out` alone, so a caller can put its own keys there
// first. The length is written even if it was derived, so it counts as given when read back.
void AnimationClip::toJson(json& out) const {
    json curveList = json::array();
    for (const AnimationCurve& curve : curves) {
        json keyList = json::array();
        for (const Keyframe& key : curve.keys) {
            keyList.push_back(
                {{"time", key.time}, {"value", json::array({key.value.x, key.value.y, key.value.z})}});
        }
        curveList.push_back({{"path", curve.path},
                             {"property", animatedPropertyName(curve.property)},
                             {"keys", std::move(keyList)}});
    }
    out["length"] = length;
    out["curves"] = std::move(curveList);
}

} // namespace orbit
