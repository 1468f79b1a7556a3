#pragma once
/// Where text sits inside its rectangle: vertical band (upper, middle, lower) by horizontal alignment
/// (left, center, right). Scene files name it as one word: "UpperLeft" ... "LowerRight". The enum and its
/// scene-file codec are shared with the world-space TextMesh, which defines them.

#include "platform/render/TextMesh.h"

namespace orbit {

/// Horizontal share of the free space left of the text: 0 left, 0.5 center, 1 right.
constexpr float horizontalAlignment(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}
/// Vertical share of the free space below the text: 1 upper, 0.5 middle, 0 lower.
constexpr float verticalAlignment(TextAnchor anchor) {
    return 1.0f - static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

} // namespace orbit
