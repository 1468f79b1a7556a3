#pragma once
/// Where text sits: vertical band (upper, middle, lower) by horizontal alignment (left, center, right),
/// shared by on-screen text and 3D text. Scene files name it as one word: "UpperLeft" ... "LowerRight".

#include "platform/scene/Reflection.h"

#include <string_view>

namespace orbit {

/// Which point of the text block sits at the object's position, named as in scene files.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// The scene-file name of an anchor ("MiddleCenter").
std::string_view textAnchorName(TextAnchor anchor);

/// Horizontal share of the free space left of the text: 0 left, 0.5 center, 1 right.
constexpr float horizontalAlignment(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}
/// Vertical share of the free space below the text: 1 upper, 0.5 middle, 0 lower.
constexpr float verticalAlignment(TextAnchor anchor) {
    return 1.0f - static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

template <> struct FieldCodec<TextAnchor> { static const CustomCodec& codec(); };

} // namespace orbit
