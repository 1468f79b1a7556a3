#pragma once
/// The desktop game: a window, the engine running the game's scenes, the renderer drawing them and the
/// sound going out. One frame: poll the window's events into Input, run the engine's frame, queue the
/// frame's sound, draw the 3D view and then the interface, show it. Closing the window (or the system
/// asking the game to end) runs the engine's quit, which saves the preferences.
///
/// Screenshot and benchmark runs (see DesktopOptions) drive the frames through the headless runner
/// instead, at a fixed 1/60 s with its scripted actions before each frame, and draw after every frame.
///
/// Every mode shows the game's own house adverts (HouseAdsClient): an advert that is up is drawn over
/// everything and takes the pointer and keys (Escape skips or closes it) while game time stands still.
/// Its countdown runs on real time when played, and on frames in scripted runs.

#include "app/client/OffscreenTarget.h"
#include "app/desktop/DesktopOptions.h"
#include "platform/Result.h"

#include <cstdint>
#include <memory>
#include <optional>

union SDL_Event;

namespace orbit {
class HeadlessRunner;
namespace client {
class ClientParts;
}
namespace sim {
class Autoplay;
}
} // namespace orbit

namespace orbit::desktop {

class DesktopApp {
public:
    /// Starts SDL, the window, the fonts, the renderer, the engine and the first scene. The error says
    /// what is missing (no display, no font file, a scene that does not load ...).
    static Result<std::unique_ptr<DesktopApp>> create(const DesktopOptions& options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    /// Runs the mode the options chose until it ends; returns the process exit code.
    int run();

private:
    explicit DesktopApp(const DesktopOptions& options);
    Status start();

    /// Reads the script, loads the first scene and lets the bot play if asked; an exit code on failure.
    int prepareScriptedRun(HeadlessRunner& runner, sim::Autoplay& bot);
    int play();
    int screenshot();
    int benchmark();
    /// Handles one window event; false when the game should end.
    bool handleEvent(const SDL_Event& event);
    void updateScreenSize();
    void updateTextInput();
    /// Whether frame times steer the effects in this run (--effects auto, and a measured or forced time).
    bool effectsFollowFrames() const;
    /// Hands a frame's time (or the forced one) to the effects governor.
    void noteFrameTime(double seconds);

    DesktopOptions options_;
    std::unique_ptr<client::ClientParts> parts_;
    /// Where screenshot runs draw; made after parts_, so destroyed first, while the GL context exists.
    std::optional<client::OffscreenTarget> target_;
};

} // namespace orbit::desktop
