#pragma once
/// The game's one typeface, DejaVu Sans (regular and bold, from the fonts-dejavu-core package), at any
/// pixel size: measuring and rendering single lines of UTF-8 text with SDL_ttf. A size is one font
/// object per face, made on first use and kept while used (see sweep). Needs TTF_Init for its life.

#include "app/client/SdlHandles.h"
#include "platform/Result.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orbit::client {

enum class FontFace { Regular, Bold };

class Fonts {
public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    /// Reads both font files; the error names a missing one and the package that provides it.
    static Result<Fonts> open();

    /// Distance between the baselines of two lines at `pixelSize`, in pixels.
    int lineSkip(FontFace face, int pixelSize);
    /// Height of one rendered line at `pixelSize`, in pixels.
    int lineHeight(FontFace face, int pixelSize);
    /// Width of a line in pixels.
    int width(FontFace face, int pixelSize, std::string_view line);
    /// The line drawn in white with its coverage as alpha, as RGBA bytes (rows top down); nullptr for an
    /// empty line or text the font cannot draw.
    SdlSurface render(FontFace face, int pixelSize, std::string_view line);

    /// Closes the sizes not used since the last sweep.
    void sweep();

private:
    explicit Fonts(std::vector<std::uint8_t> regular, std::vector<std::uint8_t> bold)
        : regular_(std::move(regular)), bold_(std::move(bold)) {}
    TTF_Font* font(FontFace face, int pixelSize);

    struct Sized {
        TtfFont font;
        bool used = true;
    };
    // The font files stay in memory: each size reads its own font object from them.
    std::vector<std::uint8_t> regular_;
    std::vector<std::uint8_t> bold_;
    std::map<std::pair<FontFace, int>, Sized> sizes_;
};

} // namespace orbit::client
