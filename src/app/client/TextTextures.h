#pragma once
/// Textures of rendered text lines, made on first use and kept while they are drawn: a line that stays on
/// screen costs one texture bind per frame and no rasterising. Lines not drawn since the last sweep are
/// freed (a score that changes leaves its old numbers behind only until then). A line drawn with boxes for
/// characters the fonts lack is drawn again once a fallback font arrives (redrawLacking).

#include "app/client/Fonts.h"
#include "app/client/GlHandles.h"

#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace orbit::client {

struct LineTexture {
    GlTexture texture;
    int width = 0;  ///< pixels
    int height = 0; ///< pixels
    bool used = true;
    bool lacksGlyphs = false; ///< some character was drawn as a box
};

class TextTextures {
public:
    explicit TextTextures(Fonts& fonts) : fonts_(fonts) {}

    /// The texture of one line, or nullptr when the line draws nothing (empty, or no glyphs).
    const LineTexture* line(FontFace face, int pixelSize, std::string_view text);
    /// Frees the lines not asked for since the last sweep.
    void sweep();
    /// Drops the lines that had characters the fonts lacked, so each is drawn again when next asked for
    /// (after the fonts gained a fallback).
    void redrawLacking();
    Fonts& fonts() { return fonts_; }
    std::size_t size() const { return lines_.size(); }

private:
    Fonts& fonts_;
    std::map<std::tuple<FontFace, int, std::string>, LineTexture, std::less<>> lines_;
};

} // namespace orbit::client
