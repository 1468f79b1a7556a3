#pragma once
/// Textures of the built-in pictures (SpriteLibrary), drawn at the pixel size they are shown at so edges
/// and rounded corners stay crisp at any window size. Kept while drawn; sizes not asked for since the last
/// sweep are freed (a window being resized leaves no trail of old sizes).

#include "app/client/GlHandles.h"

#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace orbit::client {

class SpriteTextures {
public:
    /// The picture at `width` x `height` pixels (clamped to the library's limits); 0 when the library
    /// cannot draw it.
    GLuint get(std::string_view name, int width, int height);
    void sweep();
    std::size_t size() const { return textures_.size(); }

private:
    struct Entry {
        GlTexture texture;
        bool used = true;
    };
    std::map<std::tuple<std::string, int, int>, Entry, std::less<>> textures_;
};

} // namespace orbit::client
