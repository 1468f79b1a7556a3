/*
 * Uploads RGBA pixels into new GL textures, leaving the new texture bound to GL_TEXTURE_2D.
 */
#include "app/client/Textures.h"

namespace orbit::client {

GlTexture makeRgbaTexture(int width, int height, const std::uint8_t* pixels, int pitch) {
    GlTexture texture = GlTexture::create();
    glBindTexture(GL_TEXTURE_2D, texture.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL counts the row length in pixels, the pitch in bytes: 1024 bytes are 256 pixels. It is
    // reset below so later uploads don't inherit it.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The default minifying filter expects mipmaps, and none are made here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

GlTexture makeWhiteTexture() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    return makeRgbaTexture(1, 1, white, 4);
}

} // namespace orbit::client
