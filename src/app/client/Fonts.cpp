/*
 * Loads font files into memory, opens them with SDL_ttf at the sizes asked for, and measures and
 * draws lines with them. Measuring and drawing both cut a line into runs, each in the main or the
 * fallback font, so a width agrees with what is drawn. Every font object comes from one cache
 * keyed by face and size, where each request marks its entry as used for the next sweep. The font
 * objects read straight from the loaded bytes, so those bytes must outlive them.
 */
#include "app/client/Fonts.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace orbit::client {
namespace {

Result<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path, std::string_view package) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Error{"font not found: " + path.string() + " (install the package " + std::string(package) +
                     ")"};
    }
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty()) {
        return Error{"font file is empty: " + path.string()};
    }
    return bytes;
}

constexpr int kLargestSize = 1024;
/// The size a font file is first opened at, to see that it reads as a font.
constexpr int kProbeSize = 16;

/// The code point of the UTF-8 sequence at `at`, and where the next one starts. A broken sequence counts
/// as its lead byte, so every byte is passed over once.
std::pair<std::uint32_t, std::size_t> codePointAt(std::string_view line, std::size_t at) {
    const auto lead = static_cast<unsigned char>(line[at]);
    // The lead byte gives the length, and the mask strips its length bits. For the bytes C3 A9 the
    // length is 2, C3 leaves 3, and 3 * 64 + 41 makes 233, the code point of é.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A sequence cut off by the end of the line stops there instead of reading past it.
    const std::size_t end = std::min(line.size(), at + length);
    std::uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t k = at + 1; k < end; ++k) {
        code = (code << 6) | (static_cast<unsigned char>(line[k]) & 0x3Fu);
    }
    return {code, end};
}

} // namespace

Result<Fonts> Fonts::open(bool withFallback) {
    Result<std::vector<std::uint8_t>> regular = readFile(kRegularPath, "fonts-dejavu-core");
    if (!regular) {
        return Error{regular.error()};
    }
    Result<std::vector<std::uint8_t>> bold = readFile(kBoldPath, "fonts-dejavu-core");
    if (!bold) {
        return Error{bold.error()};
    }
    // Returning this by move is fine for the cache, as a moved vector keeps its buffer and open
    // fonts go on reading from the same place.
    Fonts fonts(std::move(regular.value()), std::move(bold.value()), {});
    // The fallback is optional: without it only characters DejaVu lacks are drawn as boxes.
    if (withFallback) {
        (void)fonts.openFallback();
    }
    return fonts;
}

Status Fonts::openFallback(const std::filesystem::path& path) {
    Result<std::vector<std::uint8_t>> bytes = readFile(path, "fonts-droid-fallback");
    if (!bytes) {
        return Error{bytes.error()};
    }
    // A font that opens at one size opens at every size: the check is made once, here.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.value().data(), static_cast<int>(bytes.value().size()));
    // The 1 makes SDL_ttf close the stream itself, also when opening fails. Nothing has been
    // changed yet at this point, so a refused file leaves the earlier fallback working.
    if (TtfFont probe(TTF_OpenFontRW(stream, 1, kProbeSize)); probe == nullptr) {
        return Error{"not a font file: " + path.string() + " (" + TTF_GetError() + ")"};
    }
    // Open sizes of the fallback read from its bytes: they go before the bytes do.
    std::erase_if(sizes_, [](const auto& entry) { return entry.first.first == FontFace::Fallback; });
    // Assigning frees the old bytes, which no open font reads any more after the erase above.
    fallback_ = std::move(bytes.value());
    fallbackWanted_ = false;
    return {};
}

// The clamped size is the key, so requests for 0 and 1 share an entry and 2000 gives the font of
// 1024. The cache owns the result, which stays valid only until a sweep drops it or, for the
// fallback face, a new file replaces it. A failed opening is not remembered and is tried again on
// the next call.
TTF_Font* Fonts::font(FontFace face, int pixelSize) {
    const int size = std::clamp(pixelSize, 1, kLargestSize);
    auto found = sizes_.find({face, size});
    if (found == sizes_.end()) {
        const std::vector<std::uint8_t>& bytes =
            face == FontFace::Bold ? bold_ : (face == FontFace::Fallback ? fallback_ : regular_);
        if (bytes.empty()) {
            return nullptr;
        }
        SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        TtfFont opened(TTF_OpenFontRW(stream, 1, size));
        if (opened == nullptr) {
            return nullptr;
        }
        TTF_SetFontHinting(opened.get(), TTF_HINTING_LIGHT);
        found = sizes_.emplace(std::pair{face, size}, Sized{std::move(opened)}).first;
    }
    found->second.used = true;
    return found->second.font.get();
}

int Fonts::lineSkip(FontFace face, int pixelSize) {
    TTF_Font* f = font(face, pixelSize);
    // When the font cannot be opened, the requested size stands in for the distance, so lines
    // still advance.
    return f != nullptr ? TTF_FontLineSkip(f) : pixelSize;
}

int Fonts::lineHeight(FontFace face, int pixelSize) {
    TTF_Font* f = font(face, pixelSize);
    return f != nullptr ? TTF_FontHeight(f) : pixelSize;
}

// The main font must not be null here; width and render check that before they call. A Latin
// letter, two Japanese ones and another Latin letter give three runs when only the fallback has
// the Japanese.
std::vector<Fonts::Run> Fonts::runs(FontFace face, int pixelSize, std::string_view line) {
    TTF_Font* main = font(face, pixelSize);
    TTF_Font* fallback = fallback_.empty() ? nullptr : font(FontFace::Fallback, pixelSize);
    std::vector<Run> pieces;
    std::size_t i = 0;
    while (i < line.size()) {
        const auto [code, end] = codePointAt(line, i);
        TTF_Font* chosen = main;
        if (TTF_GlyphIsProvided32(main, code) == 0) {
            // Only the absence of a loaded fallback raises the flag. A character that neither font
            // has stays with the main one and does not start a new run.
            if (fallback_.empty()) {
                fallbackWanted_ = true;
            } else if (fallback != nullptr && TTF_GlyphIsProvided32(fallback, code) != 0) {
                chosen = fallback;
            }
        }
        if (pieces.empty() || pieces.back().font != chosen) {
            pieces.push_back({chosen, {}});
        }
        pieces.back().text.append(line.substr(i, end - i));
        i = end;
    }
    return pieces;
}

bool Fonts::lacksGlyphs(FontFace face, int pixelSize, std::string_view line) {
    TTF_Font* main = font(face, pixelSize);
    // With no usable font, every character of the line counts as lacking.
    if (main == nullptr) {
        return !line.empty();
    }
    TTF_Font* fallback = fallback_.empty() ? nullptr : font(FontFace::Fallback, pixelSize);
    for (std::size_t i = 0; i < line.size();) {
        const auto [code, end] = codePointAt(line, i);
        if (TTF_GlyphIsProvided32(main, code) == 0 &&
            (fallback == nullptr || TTF_GlyphIsProvided32(fallback, code) == 0)) {
            return true;
        }
        i = end;
    }
    return false;
}

int Fonts::width(FontFace face, int pixelSize, std::string_view line) {
    if (font(face, pixelSize) == nullptr || line.empty()) {
        return 0;
    }
    int total = 0;
    for (const Run& run : runs(face, pixelSize, line)) {
        int w = 0;
        int h = 0;
        // A run that cannot be measured adds nothing, and the others still count.
        total += TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) == 0 ? w : 0;
    }
    return total;
}

SdlSurface Fonts::render(FontFace face, int pixelSize, std::string_view line) {
    TTF_Font* f = font(face, pixelSize);
    if (f == nullptr || line.empty()) {
        return nullptr;
    }
    std::vector<SdlSurface> pieces;
    std::vector<int> tops;
    int width = 0;
    for (const Run& run : runs(face, pixelSize, line)) {
        SdlSurface drawn(TTF_RenderUTF8_Blended(run.font, run.text.c_str(), SDL_Color{255, 255, 255, 255}));
        // One failed run gives up the whole line, so a caller never gets a line with a piece
        // missing.
        if (drawn == nullptr) {
            return nullptr;
        }
        width += drawn->w;
        // Every piece sits on the main font's baseline.
        tops.push_back(TTF_FontAscent(f) - TTF_FontAscent(run.font));
        pieces.push_back(std::move(drawn));
    }
    // A single run already on the main baseline needs only a change of pixel format. A line wholly
    // in the fallback still goes the longer way when its ascent differs from the main font's.
    if (pieces.size() == 1 && tops.front() == 0) {
        return SdlSurface(SDL_ConvertSurfaceFormat(pieces.front().get(), SDL_PIXELFORMAT_RGBA32, 0));
    }
    SdlSurface line32(
        SDL_CreateRGBSurfaceWithFormat(0, width, TTF_FontHeight(f), 32, SDL_PIXELFORMAT_RGBA32));
    if (line32 == nullptr) {
        return nullptr;
    }
    int x = 0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        // Without blending, colour and alpha are copied as they are. Blended onto the transparent
        // surface, the half-covered edges of the white glyphs would turn grey.
        SDL_SetSurfaceBlendMode(pieces[k].get(), SDL_BLENDMODE_NONE);
        // With a main ascent of 19 and a run's ascent of 17, the run starts 2 rows down and the
        // baselines meet.
        SDL_Rect at{x, tops[k], pieces[k]->w, pieces[k]->h};
        SDL_BlitSurface(pieces[k].get(), nullptr, line32.get(), &at);
        x += pieces[k]->w;
    }
    return line32;
}

void Fonts::sweep() {
    // Drops what has gone unused, then clears the marks on the rest. A size asked for once
    // therefore outlives the next sweep and goes at the one after, unless it is asked for again.
    std::erase_if(sizes_, [](const auto& entry) { return !entry.second.used; });
    for (auto& [key, sized] : sizes_) {
        sized.used = false;
    }
}

} // namespace orbit::client
