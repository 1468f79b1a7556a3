#pragma once
/// The game's window and its OpenGL context: OpenGL 3.3 core where the system has it, OpenGL ES 3.0
/// otherwise (phones, some embedded drivers), with depth and stencil buffers. Functions are reached
/// through libepoxy, which resolves them for whichever context is current. The context is destroyed before
/// the window, and both before SDL quits (the owner holds the SdlLibrary longer).

#include "app/client/SdlHandles.h"
#include "app/client/ShaderProgram.h"
#include "platform/Result.h"
#include "platform/Vector2.h"

#include <memory>
#include <string>

namespace orbit::client {

struct WindowConfig {
    std::string title = "Orbitsling";
    int width = 540; ///< window units (pixels on ordinary screens)
    int height = 960;
    bool hidden = false;     ///< never shown (pictures drawn off screen)
    bool fullscreen = false; ///< the desktop's full screen
    bool vsync = true;       ///< wait for the display between frames
    bool esOnly = false;     ///< skip OpenGL 3.3 core and ask for OpenGL ES 3.0, as on phones
    bool pageSized = false;  ///< a web page sizes the drawing surface itself: SDL must not resize or scale it
};

class GameWindow {
public:
    /// Opens the window and a context; the error says which step failed and SDL's reason.
    static Result<std::unique_ptr<GameWindow>> open(const WindowConfig& config);

    SDL_Window* sdl() const { return window_.get(); }
    GlslDialect dialect() const { return dialect_; }
    /// Size in window units (mouse positions use these).
    Vector2 windowSize() const;
    /// Size in pixels of the drawable area (what the renderer fills).
    Vector2 drawableSize() const;
    /// Switches between a window and the desktop's full screen.
    void toggleFullscreen();
    /// Turns waiting for the display on or off; false when the driver refused.
    bool setVsync(bool on);
    void swap() { SDL_GL_SwapWindow(window_.get()); }
    /// The context as the driver names it, e.g. "4.5 (Core Profile) Mesa 22.3.6 / llvmpipe".
    std::string description() const;

private:
    GameWindow() = default;
    SdlWindow window_;
    SdlGlContext context_; // after the window, so it is destroyed first
    GlslDialect dialect_ = GlslDialect::Core330;
};

} // namespace orbit::client
