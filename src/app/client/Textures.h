#pragma once
/// Making 2D textures from straight-alpha RGBA pixels (rows from the top down, as SDL surfaces and the
/// sprite library give them: texture coordinate v = 0 is the top row).

#include "app/client/GlHandles.h"

#include <cstdint>

namespace orbit::client {

/// A texture of `width` x `height` pixels, 4 bytes each, rows `pitch` bytes apart. Clamped at the edges,
/// linearly filtered.
GlTexture makeRgbaTexture(int width, int height, const std::uint8_t* pixels, int pitch);

/// A 1 x 1 opaque white texture: untextured shapes sample it, so they share one shader with pictures.
GlTexture makeWhiteTexture();

} // namespace orbit::client
