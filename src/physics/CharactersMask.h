#pragma once
/// The ray mask of the hover car and its camera: every layer except the one named "Characters". The
/// layer number is taken modulo 32 as a shift count, so with no such layer (number -1) the mask leaves
/// out layer 31 instead.

#include "platform/ProjectSettings.h"

#include <cstdint>

namespace orbit {

/// Every layer but `layer`, the shift count taken modulo 32.
constexpr std::uint32_t MaskWithoutLayer(int layer) {
    return ~(1u << (static_cast<unsigned>(layer) & 31u));
}

/// Every layer but "Characters".
inline std::uint32_t MaskWithoutCharacters(const ProjectSettings& settings) {
    return MaskWithoutLayer(settings.layerByName("Characters"));
}

} // namespace orbit
