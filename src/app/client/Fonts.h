#pragma once
/// The game's one typeface, DejaVu Sans (regular and bold, from the fonts-dejavu-core package), at any
/// pixel size: measuring and rendering single lines of UTF-8 text with SDL_ttf. Characters DejaVu lacks
/// (Japanese, Chinese and Korean names on the leaderboard) are drawn in Droid Sans Fallback (the
/// fonts-droid-fallback package) when it is installed, on the same baseline; without it they show as
/// DejaVu's boxes. The fallback can also come later (the browser build fetches it only once a line needs
/// it: see fallbackWanted and openFallback). A size is one font object per face, made on first use and
/// kept while used (see sweep). Needs TTF_Init for its life.

#include "app/client/SdlHandles.h"
#include "platform/Result.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orbit::client {

enum class FontFace { Regular, Bold, Fallback };

class Fonts {
public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* kFallbackPath = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

    /// Reads both font files (and the fallback's, when there and `withFallback`); the error names a
    /// missing one and the package that provides it.
    static Result<Fonts> open(bool withFallback = true);

    /// Takes the fallback font from `path` (replacing any it had). A file that is missing or does not read
    /// as a font is refused with an error that says so, and changes nothing.
    Status openFallback(const std::filesystem::path& path = kFallbackPath);
    /// Whether a fallback font is loaded.
    bool hasFallback() const { return !fallback_.empty(); }
    /// Whether a line measured or drawn since the start had characters its face lacks while no fallback
    /// was loaded: with the fallback they might draw.
    bool fallbackWanted() const { return fallbackWanted_; }
    /// Whether some character of the line has a glyph in neither `face` nor the fallback (it shows as a
    /// box).
    bool lacksGlyphs(FontFace face, int pixelSize, std::string_view line);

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
    explicit Fonts(std::vector<std::uint8_t> regular, std::vector<std::uint8_t> bold,
                   std::vector<std::uint8_t> fallback)
        : regular_(std::move(regular)), bold_(std::move(bold)), fallback_(std::move(fallback)) {}
    TTF_Font* font(FontFace face, int pixelSize);
    /// A piece of a line drawn in one font.
    struct Run {
        TTF_Font* font = nullptr;
        std::string text;
    };
    /// The line cut where it changes between characters `face` has and those only the fallback has.
    std::vector<Run> runs(FontFace face, int pixelSize, std::string_view line);

    struct Sized {
        TtfFont font;
        bool used = true;
    };
    // The font files stay in memory: each size reads its own font object from them.
    std::vector<std::uint8_t> regular_;
    std::vector<std::uint8_t> bold_;
    std::vector<std::uint8_t> fallback_; ///< empty when the fallback font is not installed
    bool fallbackWanted_ = false;
    std::map<std::pair<FontFace, int>, Sized> sizes_;
};

} // namespace orbit::client
