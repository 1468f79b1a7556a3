#pragma once
/// Saving what was drawn: the bound framebuffer's pixels as a PNG file, top row first, fully opaque (the
/// window's alpha channel carries nothing a viewer should see).

#include "platform/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orbit::desktop {

/// RGBA pixels of the bound framebuffer's lower-left `width` x `height` pixels, rows from the top down,
/// alpha set to 255.
std::vector<std::uint8_t> readFramebuffer(int width, int height);

/// Writes RGBA pixels (rows from the top down) as a PNG; the error names the file.
Status writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

} // namespace orbit::desktop
