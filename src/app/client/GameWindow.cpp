/*
 * Opens a window with an OpenGL context by trying combinations from most to least wanted until one
 * works, then answers questions about that window. Each attempt sets SDL's context attributes,
 * makes a window with them and then asks for the context, an order SDL needs because the
 * attributes are read at creation. The dialect that succeeded is kept beside the handles. The
 * later size, full-screen and vsync calls all work on that same window or its current context.
 */
#include "app/client/GameWindow.h"

#include "app/client/Gl.h"

namespace orbit::client {
namespace {

/// Samples per pixel asked of the window; edges of planets, walls and the cable stay smooth at phone sizes.
constexpr int kMultisamples = 4;

// SDL keeps these attributes globally, so they are reset first; otherwise values from the previous
// attempt could leak into this one.
void requestContext(GlslDialect dialect, bool multisample) {
    SDL_GL_ResetAttributes();
    if (dialect == GlslDialect::Core330) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // Both values go to 0 for a plain format, since a sample count without a multisample buffer
    // would still narrow the choice.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisample ? kMultisamples : 0);
}

} // namespace

Result<std::unique_ptr<GameWindow>> GameWindow::open(const WindowConfig& config) {
    std::unique_ptr<GameWindow> window(new GameWindow());
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!config.pageSized) {
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    }
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (config.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    std::string reasons;
    // At most four attempts are made: 3.3 core with and without multisampling, then ES 3.0 with
    // and without. The first context made ends both loops.
    for (const GlslDialect dialect : {GlslDialect::Core330, GlslDialect::Es300}) {
        if (config.esOnly && dialect != GlslDialect::Es300) {
            continue;
        }
        // Multisampling where the display offers it; a display without multisampled formats gets a plain one.
        for (const bool multisample : {true, false}) {
            requestContext(dialect, multisample);
            // Pixel formats belong to the window on some systems, so each kind of context gets a new window.
            window->context_.reset();
            // The reset destroys the previous attempt's window, which is why its context was
            // released just before.
            window->window_.reset(SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                                   SDL_WINDOWPOS_CENTERED, config.width, config.height,
                                                   flags));
            // A display may refuse the multisampled format as early as window creation, so that
            // failure only moves on to the plain attempt. A plain window that cannot be opened
            // ends the whole call with an error.
            if (window->window_ == nullptr) {
                if (multisample) {
                    continue;
                }
                return Error{std::string("cannot open a window: ") + SDL_GetError()};
            }
            window->context_.reset(SDL_GL_CreateContext(window->window_.get()));
            if (window->context_ != nullptr) {
                window->dialect_ = dialect;
                break;
            }
            // Only the plain attempt's failure is noted, so the final message holds one reason per
            // dialect, joined by semicolons.
            if (!multisample) {
                reasons += std::string(reasons.empty() ? "" : "; ") +
                           (dialect == GlslDialect::Core330 ? "OpenGL 3.3 core: " : "OpenGL ES 3.0: ") +
                           SDL_GetError();
            }
        }
        if (window->context_ != nullptr) {
            break;
        }
    }
    if (window->context_ == nullptr) {
        return Error{"cannot make an OpenGL context (" + reasons + ")"};
    }
    // The swap interval belongs to the current context, and SDL made the new one current on
    // creation. A refusal is ignored here: the window is still returned.
    window->setVsync(config.vsync);
    return window;
}

Vector2 GameWindow::windowSize() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vector2 GameWindow::drawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_.get(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void GameWindow::toggleFullscreen() {
    // The desktop flag includes the bit of ordinary full screen, so either kind counts as full and
    // is switched back to a window.
    const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool GameWindow::setVsync(bool on) {
    if (!on) {
        // SDL returns 0 when the interval was accepted, hence the comparison.
        return SDL_GL_SetSwapInterval(0) == 0;
    }
    // Adaptive sync tears a late frame instead of waiting a whole extra refresh; plain sync otherwise.
    return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

std::string GameWindow::description() const {
    // OpenGL gives null when the query fails, for instance with no current context, and a question
    // mark then stands in for that part.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version != nullptr ? version : "?") + " / " + (renderer != nullptr ? renderer : "?");
}

} // namespace orbit::client
