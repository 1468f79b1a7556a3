#pragma once
/// Triangles for interface shapes in screen pixels: a picture stretched over a rectangle, and the part of
/// it an Image's fill amount shows. Horizontal fills show the left share of the picture; Radial360 fills
/// show a pie slice that grows clockwise from the top centre. Texture coordinates follow the visible part,
/// so the picture itself is cut, not squeezed.

#include "app/client/TexturedVertex.h"
#include "platform/ui/Image.h"
#include "platform/ui/Rect.h"

#include <vector>

namespace orbit::client {

/// Two triangles covering `rect`, the whole picture on it.
void appendQuad(std::vector<TexturedVertex>& out, const Rect& rect, Color color);

/// The shown part of an image's picture over `rect` (nothing for an amount of 0 or an empty rectangle).
void appendImage(std::vector<TexturedVertex>& out, const Rect& rect, FillMethod method, float amount,
                 Color color);

} // namespace orbit::client
