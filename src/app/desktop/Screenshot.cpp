/*
 * Reads the bound framebuffer back into memory and writes such pixels as a PNG. Both functions use
 * tightly packed RGBA, four bytes a pixel, so the result of one fits the other when width and
 * height are the same.
 */
#include "app/desktop/Screenshot.h"

#include "app/client/Gl.h"

#include <stb/stb_image_write.h>

namespace orbit::desktop {

std::vector<std::uint8_t> readFramebuffer(int width, int height) {
    const auto rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(height));
    // Rows must follow each other without padding to fit the buffer: with an alignment of 8, a row
    // of 3 pixels would take 16 bytes instead of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (int row = 0; row < height; ++row) {
        const auto from =
            bottomUp.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * rowBytes);
        // GL returns the bottom row first; with a height of 4, row 0 lands in row 3.
        const auto to = static_cast<std::size_t>(height - 1 - row) * rowBytes;
        std::copy(from, from + static_cast<std::ptrdiff_t>(rowBytes),
                  topDown.begin() + static_cast<std::ptrdiff_t>(to));
    }
    for (std::size_t i = 3; i < topDown.size(); i += 4) {
        topDown[i] = 255;
    }
    return topDown;
}

Status writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return Error{"cannot write " + path + ": the picture has no pixels or the wrong number of them"};
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        return Error{"cannot write " + path + " (is the folder there and writable?)"};
    }
    return {};
}

} // namespace orbit::desktop
