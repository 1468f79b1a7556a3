#include "app/client/Fonts.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace orbit::client {
namespace {

Result<std::vector<std::uint8_t>> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Error{std::string("font not found: ") + path + " (install the package fonts-dejavu-core)"};
    }
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty()) {
        return Error{std::string("font file is empty: ") + path};
    }
    return bytes;
}

constexpr int kLargestSize = 1024;

} // namespace

Result<Fonts> Fonts::open() {
    Result<std::vector<std::uint8_t>> regular = readFile(kRegularPath);
    if (!regular) {
        return Error{regular.error()};
    }
    Result<std::vector<std::uint8_t>> bold = readFile(kBoldPath);
    if (!bold) {
        return Error{bold.error()};
    }
    return Fonts(std::move(regular.value()), std::move(bold.value()));
}

TTF_Font* Fonts::font(FontFace face, int pixelSize) {
    const int size = std::clamp(pixelSize, 1, kLargestSize);
    auto found = sizes_.find({face, size});
    if (found == sizes_.end()) {
        const std::vector<std::uint8_t>& bytes = face == FontFace::Bold ? bold_ : regular_;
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
    return f != nullptr ? TTF_FontLineSkip(f) : pixelSize;
}

int Fonts::lineHeight(FontFace face, int pixelSize) {
    TTF_Font* f = font(face, pixelSize);
    return f != nullptr ? TTF_FontHeight(f) : pixelSize;
}

int Fonts::width(FontFace face, int pixelSize, std::string_view line) {
    TTF_Font* f = font(face, pixelSize);
    if (f == nullptr || line.empty()) {
        return 0;
    }
    int w = 0;
    int h = 0;
    return TTF_SizeUTF8(f, std::string(line).c_str(), &w, &h) == 0 ? w : 0;
}

SdlSurface Fonts::render(FontFace face, int pixelSize, std::string_view line) {
    TTF_Font* f = font(face, pixelSize);
    if (f == nullptr || line.empty()) {
        return nullptr;
    }
    SdlSurface drawn(TTF_RenderUTF8_Blended(f, std::string(line).c_str(), SDL_Color{255, 255, 255, 255}));
    if (drawn == nullptr) {
        return nullptr;
    }
    return SdlSurface(SDL_ConvertSurfaceFormat(drawn.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

void Fonts::sweep() {
    std::erase_if(sizes_, [](const auto& entry) { return !entry.second.used; });
    for (auto& [key, sized] : sizes_) {
        sized.used = false;
    }
}

} // namespace orbit::client
