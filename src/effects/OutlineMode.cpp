/*
 * Maps outline modes to their depth tests and names, and converts them to and from JSON for the
 * field system. Two tables indexed by the mode's number hold the data, and the lookups check the
 * range before indexing. Reading accepts numbers outside that range, so callers of the lookups
 * must handle an empty answer.
 */
#include "effects/OutlineMode.h"

#include "platform/scene/Reflection.h"

#include <array>
#include <nlohmann/json.hpp>

namespace orbit {
namespace {

// Position is the mode's number, so the order must match the enum; the length also sets the range
// that inRange accepts.
constexpr std::array<std::string_view, 5> kNames{"OutlineAll", "OutlineVisible", "OutlineHidden",
                                                 "OutlineAndSilhouette", "SilhouetteOnly"};

// Depth comparison codes as the outline materials number them.
constexpr float kLessEqual = 4;
constexpr float kGreater = 5;
constexpr float kAlways = 8;

// Rows follow the enum's order and hold mask test, fill test and usesWidth. Mode 1 picks the
// second row: mask always, fill less-or-equal, width used.
constexpr std::array<OutlineModeValues, 5> kValues{{
    {kAlways, kAlways, true},
    {kAlways, kLessEqual, true},
    {kAlways, kGreater, true},
    {kLessEqual, kAlways, true},
    {kLessEqual, kGreater, false},
}};

// Returns an empty string on success and otherwise the error text, with the field left as it was.
// A number is stored without a range check, so 7 stays 7; a name must match exactly, including
// case.
std::string readMode(void* field, const nlohmann::json& value, ReferenceResolver&) {
    auto& mode = *static_cast<OutlineMode*>(field);
    if (value.is_number_integer()) {
        mode = static_cast<OutlineMode>(value.get<std::int32_t>());
        return {};
    }
    if (value.is_string()) {
        const auto name = value.get<std::string>();
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (kNames[i] == name) {
                mode = static_cast<OutlineMode>(i);
                return {};
            }
        }
    }
    return "must be a whole number or an outline mode name: OutlineAll, OutlineVisible, OutlineHidden, "
           "OutlineAndSilhouette or SilhouetteOnly";
}

// A mode without a name is written as its number, which readMode takes back unchanged.
void writeMode(const void* field, nlohmann::json& out) {
    const auto mode = *static_cast<const OutlineMode*>(field);
    const std::string_view name = outlineModeName(mode);
    if (name.empty()) {
        out = static_cast<std::int32_t>(mode);
    } else {
        out = std::string(name);
    }
}

void copyMode(void* field, const void* source) {
    *static_cast<OutlineMode*>(field) = *static_cast<const OutlineMode*>(source);
}

bool inRange(OutlineMode mode) {
    const auto value = static_cast<std::int32_t>(mode);
    return value >= 0 && value < static_cast<std::int32_t>(kNames.size());
}

} // namespace

std::optional<OutlineModeValues> outlineModeValues(OutlineMode mode) {
    if (!inRange(mode)) {
        return std::nullopt;
    }
    return kValues[static_cast<std::size_t>(mode)];
}

std::string_view outlineModeName(OutlineMode mode) {
    return inRange(mode) ? kNames[static_cast<std::size_t>(mode)] : std::string_view{};
}

// Built on the first call; later calls return the same object, so the reference stays valid.
const CustomCodec& FieldCodec<OutlineMode>::codec() {
    static const CustomCodec codec{"outline mode", &readMode, &writeMode, &copyMode};
    return codec;
}

} // namespace orbit
