/*
 * Keeps rendered text lines in a map keyed by face, pixel size and text, and renders on a miss.
 * line() marks what it finds or makes as used; sweep() erases unmarked entries and then clears the
 * marks, so a line survives if it was asked for since the sweep before. A returned pointer holds
 * until sweep() or redrawLacking() erases its entry.
 */
#include "app/client/TextTextures.h"

#include "app/client/Textures.h"

namespace orbit::client {

const LineTexture* TextTextures::line(FontFace face, int pixelSize, std::string_view text) {
    if (text.empty()) {
        return nullptr;
    }
    auto key = std::tuple{face, pixelSize, std::string(text)};
    auto found = lines_.find(key);
    if (found == lines_.end()) {
        LineTexture made;
        if (SdlSurface surface = fonts_.render(face, pixelSize, text)) {
            SDL_LockSurface(surface.get());
            made.texture = makeRgbaTexture(surface->w, surface->h,
                                           static_cast<const std::uint8_t*>(surface->pixels), surface->pitch);
            SDL_UnlockSurface(surface.get());
            made.width = surface->w;
            made.height = surface->h;
        }
        made.lacksGlyphs = fonts_.lacksGlyphs(face, pixelSize, text);
        // A line that rendered to nothing is stored too, so asking again finds it and skips the
        // render.
        found = lines_.emplace(std::move(key), std::move(made)).first;
    }
    found->second.used = true;
    return found->second.texture ? &found->second : nullptr;
}

void TextTextures::redrawLacking() {
    std::erase_if(lines_, [](const auto& entry) { return entry.second.lacksGlyphs; });
}

void TextTextures::sweep() {
    std::erase_if(lines_, [](const auto& entry) { return !entry.second.used; });
    for (auto& [key, line] : lines_) {
        line.used = false;
    }
}

} // namespace orbit::client
