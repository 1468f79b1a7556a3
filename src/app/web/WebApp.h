#pragma once
/// The game in a browser page: the engine running the game's scenes, drawn with WebGL 2 into the page's
/// canvas, with sound, touch and keys through SDL, saves in the browser's storage and the game server at
/// the page's own origin. The browser calls frame() once per display refresh (there is no loop of our
/// own: the page must return to the browser between frames).
///
/// Touch: the first finger is the player's pointer, as the mouse is on desktop; further fingers change
/// nothing. The drawing surface follows the canvas's size on the page at the device's pixel ratio, capped
/// at kMaxPixelRatio; a resize or rotation reaches the game's screen size at the next frame.
///
/// Typing: while the game edits a text field the page holds the focus in an input of its own, so a phone
/// shows its keyboard; what the player types there reaches the field as desktop typing does, and the
/// keyboard goes away when the edit ends.

#include "platform/Result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orbit::client {
class ClientParts;
}

namespace orbit::web {

/// The highest device pixel ratio drawn at: denser screens draw at this and are scaled up by the browser,
/// which keeps the pixel count (and so the frame time) of a phone within reach of its GPU.
inline constexpr double kMaxPixelRatio = 2.0;

/// The folder of the browser's storage that holds the preferences and the guest identity.
inline constexpr const char* kSaveFolder = "/saves";

class WebApp {
public:
    /// Starts SDL, the canvas's context, the fonts, the renderer, the engine and the first scene.
    /// `storageOpen` is false when the browser's storage could not be read (`storageError` says why):
    /// the game then starts fresh and saves for this page only.
    static Result<std::unique_ptr<WebApp>> create(bool storageOpen, const std::string& storageError);
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    /// One frame: events, the engine's frame, sound, drawing; saves reach the browser's storage.
    void frame();
    /// The state dump of the headless runner, as JSON text.
    std::string state() const;
    /// Frames run so far.
    std::uint64_t frames() const;
    /// The page is being hidden (another app, the screen off): saves now, as the page may be ended.
    void pageHidden();
    /// Text the player typed on the page's keyboard input, UTF-8.
    void keyboardText(std::string_view utf8);
    /// A key pressed and released on the page's keyboard input ("backspace", "return").
    void keyboardKey(std::string_view name);
    /// The page's keyboard input lost the focus (the player put the keyboard away): the edit ends.
    void keyboardClosed();

private:
    WebApp();
    Status start(bool storageOpen, const std::string& storageError);
    void updateScreenSize();
    /// Hands the store's latest saves to the browser's storage.
    void persistSaves();
    /// Shows the page's keyboard input over the field being edited, or puts it away.
    void updateKeyboard();
    /// Has the page fetch the fallback font once a line needs it, and takes it when it arrives: the lines
    /// drawn with boxes are drawn again. A failed fetch is tried again after a while; the game plays on
    /// with boxes meanwhile.
    void updateFallbackFont(double now);

    /// The fallback font's fetch, as the page writes it: not asked, under way, arrived, failed.
    enum FallbackFetch : int {
        kFallbackIdle = -1,
        kFallbackFetching = 0,
        kFallbackArrived = 1,
        kFallbackFailed = 2
    };

    std::unique_ptr<client::ClientParts> parts_;
    bool soundRunning_ = false;
    bool keyboardShown_ = false;
    std::size_t savesPersisted_ = 0; ///< the store's save count last handed to the browser's storage
    std::uint64_t framesRun_ = 0;
    double lastFrameAt_ = 0;            ///< seconds, emscripten_get_now
    int fallbackFetch_ = kFallbackIdle; ///< a FallbackFetch, written by the page while the font is fetched
    double fallbackRetryAt_ = 0;        ///< seconds, emscripten_get_now: no fetch is asked for before it
};

} // namespace orbit::web
