#pragma once
/// Sets of physics layers as 32-bit masks: bit N stands for layer N (GameObject::layer()). Ray casts and
/// other queries take such a mask. A name that no layer has contributes no bit, so a mask built only from
/// missing names is empty and a query with it finds nothing.

#include "platform/ProjectSettings.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace orbit {

/// Every layer.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
/// No layer: a query with this mask hits nothing.
inline constexpr std::uint32_t kNoLayers = 0u;

/// The bit of one layer number; 0 for a number outside 0..31.
constexpr std::uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? (1u << static_cast<unsigned>(layer)) : 0u;
}

/// True when the mask contains the layer.
constexpr bool LayerMaskContains(std::uint32_t mask, int layer) {
    return (mask & LayerBit(layer)) != 0;
}

/// The mask of the named layers; names no layer has add nothing.
inline std::uint32_t LayerMaskOf(const ProjectSettings& settings,
                                 std::initializer_list<std::string_view> names) {
    return settings.layerMask(names);
}

/// The mask of the named layers (a list set in a scene); names no layer has add nothing.
inline std::uint32_t LayerMaskOf(const ProjectSettings& settings, const std::vector<std::string>& names) {
    std::uint32_t mask = kNoLayers;
    for (const std::string& name : names) {
        mask |= LayerBit(settings.layerByName(name));
    }
    return mask;
}

} // namespace orbit
