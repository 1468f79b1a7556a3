#pragma once
/// Owning handles for SDL objects, so every window, context, surface and font is released exactly once and
/// in reverse order of creation. SdlLibrary and TtfLibrary keep the libraries initialised for their
/// lifetime; declare them before anything made with them.

#include <SDL.h>
#include <SDL_ttf.h>
#include <memory>
#include <string>

namespace orbit::client {

struct SdlWindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct TtfFontDeleter {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
/// SDL_GLContext is a bare pointer type; the deleter takes it as one.
struct SdlGlContextDeleter {
    void operator()(void* context) const { SDL_GL_DeleteContext(context); }
};

using SdlWindow = std::unique_ptr<SDL_Window, SdlWindowDeleter>;
using SdlSurface = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;
using TtfFont = std::unique_ptr<TTF_Font, TtfFontDeleter>;
using SdlGlContext = std::unique_ptr<void, SdlGlContextDeleter>;

/// SDL initialised with the given subsystems for the lifetime of the object.
class SdlLibrary {
public:
    /// Initialises SDL; ok() tells whether it worked and error() why not.
    explicit SdlLibrary(Uint32 subsystems) : ok_(SDL_Init(subsystems) == 0) {
        if (!ok_) {
            error_ = SDL_GetError();
        }
    }
    ~SdlLibrary() { SDL_Quit(); }
    SdlLibrary(const SdlLibrary&) = delete;
    SdlLibrary& operator=(const SdlLibrary&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

private:
    bool ok_;
    std::string error_;
};

/// SDL_ttf initialised for the lifetime of the object.
class TtfLibrary {
public:
    TtfLibrary() : ok_(TTF_Init() == 0) {}
    ~TtfLibrary() {
        if (ok_) {
            TTF_Quit();
        }
    }
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;

    bool ok() const { return ok_; }

private:
    bool ok_;
};

} // namespace orbit::client
