/*
 * Caches one texture per picture name and clamped size, made on first request. get marks an entry
 * as used; sweep drops the unmarked ones and clears the other marks, so a texture must be asked
 * for between two sweeps to survive the second.
 */
#include "app/client/SpriteTextures.h"

#include "app/client/Textures.h"
#include "platform/ui/SpriteLibrary.h"

#include <algorithm>

namespace orbit::client {

GLuint SpriteTextures::get(std::string_view name, int width, int height) {
    const int w = std::clamp(width, 1, SpriteLibrary::kMaxSize);
    const int h = std::clamp(height, 1, SpriteLibrary::kMaxSize);
    auto key = std::tuple{std::string(name), w, h};
    auto found = textures_.find(key);
    if (found == textures_.end()) {
        Entry entry;
        if (Result<std::vector<std::uint8_t>> pixels = SpriteLibrary::pixels(name, w, h)) {
            entry.texture = makeRgbaTexture(w, h, pixels.value().data(), w * 4);
        }
        // A failed picture is stored too, so it is not tried again until swept out.
        found = textures_.emplace(std::move(key), std::move(entry)).first;
    }
    found->second.used = true;
    return found->second.texture.get();
}

void SpriteTextures::sweep() {
    std::erase_if(textures_, [](const auto& entry) { return !entry.second.used; });
    for (auto& [key, entry] : textures_) {
        entry.used = false;
    }
}

} // namespace orbit::client
