/*
 * Converts anchors to and from their names through one table indexed by enum value. The codec
 * bundles the read, write and copy functions, which take untyped field pointers and cast them back
 * to TextAnchor.
 */
#include "platform/render/TextAnchor.h"

#include <array>
#include <nlohmann/json.hpp>

namespace orbit {
namespace {

// Must stay in the order of the enumerators, because both directions use the position as the
// value: "MiddleCenter" at index 4 is TextAnchor::MiddleCenter.
constexpr std::array<std::string_view, 9> kAnchorNames{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                       "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                       "LowerLeft",  "LowerCenter",  "LowerRight"};

std::string readAnchor(void* field, const nlohmann::json& value, ReferenceResolver&) {
    if (value.is_string()) {
        const auto name = value.get<std::string>();
        for (std::size_t i = 0; i < kAnchorNames.size(); ++i) {
            if (kAnchorNames[i] == name) {
                *static_cast<TextAnchor*>(field) = static_cast<TextAnchor>(i);
                return {};
            }
        }
    }
    // Reached for a non-string or a name without an exact, case-sensitive match; the field keeps
    // its old value.
    return "must be an anchor name: UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, "
           "MiddleRight, "
           "LowerLeft, LowerCenter or LowerRight";
}

void writeAnchor(const void* field, nlohmann::json& out) {
    out = std::string(textAnchorName(*static_cast<const TextAnchor*>(field)));
}

void copyAnchor(void* field, const void* source) {
    *static_cast<TextAnchor*>(field) = *static_cast<const TextAnchor*>(source);
}

} // namespace

std::string_view textAnchorName(TextAnchor anchor) {
    return kAnchorNames[static_cast<std::size_t>(anchor)];
}

const CustomCodec& FieldCodec<TextAnchor>::codec() {
    static const CustomCodec codec{"text anchor", &readAnchor, &writeAnchor, &copyAnchor};
    return codec;
}

} // namespace orbit
