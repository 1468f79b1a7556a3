/*
 * Opens the window and engine, then runs the game in one of three ways: live play, a scripted run
 * that ends in a PNG, or a timed benchmark. create() hands out an app only after start() has
 * filled parts_, which the other methods use without checking. Play advances by measured time; the
 * other two step a HeadlessRunner by fixed frames after a shared preparation. In all three loops
 * the game advances before drawFrame(), and frame times may feed a governor that changes the
 * effects level.
 */
#include "app/desktop/DesktopApp.h"

#include "app/client/ClientParts.h"
#include "app/client/DebugOverlay.h"
#include "app/client/FrameTimes.h"
#include "app/client/Gl.h"
#include "app/client/OffscreenTarget.h"
#include "app/client/RenderMath.h"
#include "app/desktop/DesktopServices.h"
#include "app/desktop/Screenshot.h"
#include "app/sim/Autoplay.h"
#include "platform/SaturatingCast.h"
#include "platform/audio/Audio.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/input/ScreenSize.h"
#include "platform/render/DebugDraw.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiState.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>

namespace orbit::desktop {

using namespace client;
namespace {

// Game seconds per scripted frame, whatever the real speed: 60 frames make one second of game
// time.
constexpr float kFixedFrame = 1.0f / 60.0f;

// What run() returns: a scene that won't load is kStartFailed, a script that can't be read or a
// failed runner step is kScriptFailed, and a picture that can't be written is kIoFailed.
enum ExitCode { kOk = 0, kStartFailed = 1, kScriptFailed = 3, kIoFailed = 4 };

std::string preferenceFile(const DesktopOptions& options) {
    // An explicit file wins in all modes. Without one, scripted runs get an empty path instead of
    // the player's folder, so they neither read nor change real saved games.
    if (!options.prefsFile.empty() || options.mode != RunMode::Play) {
        return options.prefsFile;
    }
    char* folder = SDL_GetPrefPath("Orbitsling", "Orbitsling");
    if (folder == nullptr) {
        std::cerr << "orbitsling: no folder for saved games (" << SDL_GetError()
                  << "); preferences last until the game closes\n";
        return {};
    }
    // SDL ends the folder with a separator, so the name can follow directly. The string belongs to
    // the caller and must go back through SDL_free.
    std::string path = std::string(folder) + "prefs.json";
    SDL_free(folder);
    return path;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

DesktopApp::DesktopApp(const DesktopOptions& options) : options_(options) {}

DesktopApp::~DesktopApp() = default;

Result<std::unique_ptr<DesktopApp>> DesktopApp::create(const DesktopOptions& options) {
    std::unique_ptr<DesktopApp> app(new DesktopApp(options));
    // On failure the half-started app is destroyed here and the caller gets just the error.
    if (Status status = app->start(); !status) {
        return Error{status.error()};
    }
    return app;
}

Status DesktopApp::start() {
    // A mouse should not also act as a finger; fingers do make mouse events, which the bridge drops.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    DisplaySetup display;
    display.sdlHint =
        " (is there a display? without one, run under xvfb-run or set SDL_VIDEODRIVER=offscreen)";
    display.window.width = options_.width;
    display.window.height = options_.height;
    // A screenshot draws to an offscreen target, so its window stays hidden. Waiting for the
    // display is on in play alone; in a benchmark it would hide the real frame time.
    display.window.hidden = options_.mode == RunMode::Screenshot;
    display.window.fullscreen = options_.fullscreen && options_.mode == RunMode::Play;
    display.window.esOnly = options_.gles;
    display.window.vsync = options_.mode == RunMode::Play;
    display.effects = options_.effects.value_or(EffectsLevel::Full);
    Result<std::unique_ptr<ClientParts>> opened = ClientParts::open(display);
    if (!opened) {
        return Error{opened.error()};
    }
    parts_ = std::move(opened.value());
    ClientParts& p = *parts_;
    if (options_.mode == RunMode::Screenshot) {
        // Has to follow ClientParts::open(), since the target needs the GL context made there.
        Result<OffscreenTarget> target = OffscreenTarget::create(options_.width, options_.height);
        if (!target) {
            return Error{target.error()};
        }
        target_.emplace(std::move(target.value()));
    }

    EngineSetup setup;
    setup.config.dataDir = options_.dataDir;
    setup.config.prefsFile = preferenceFile(options_);
    setup.config.seed = options_.seed;
    setup.config.serverUrl = options_.server;
    // The console is for what went wrong; the components' progress lines (some of them every frame) stay
    // in the in-memory log, as the headless runner's dump shows them.
    setup.console = [](const LogLine& line) {
        if (line.level != LogLevel::Info) {
            std::cerr << "[" << Log::levelName(line.level) << "] " << line.text << "\n";
        }
    };
    if (options_.mode == RunMode::Play) {
        // The option is copied into the callback, which then doesn't depend on this object.
        setup.installServices = [offline = options_.offline](Engine& engine) {
            installDesktopServices(engine, offline);
        };
        setup.realClock = [] { return static_cast<double>(SDL_GetTicks64()) / 1000.0; };
    } else {
        // Scripted runs count as online when a server was named.
        setup.installServices = [online = !options_.server.empty()](Engine& engine) {
            installPictureRunServices(engine, online);
        };
        // Scripted runs count frames, so an advert's countdown lands on the same frame every time.
        setup.realClock = [&p] { return static_cast<double>(p.engine->time().frameCount()) * kFixedFrame; };
    }
    // No advertising network is reachable from a desktop build: every mode shows the game's own adverts.
    if (options_.adsFailInit) {
        setup.adverts.initializationFailure = {
            {AdsInitializationError::INTERNAL_ERROR, "house adverts are switched off"}};
    }
    if (options_.adsFailLoad) {
        setup.adverts.loadFailure = {{AdsLoadError::NO_FILL, "no house advert to show"}};
    }
    // The setup is moved away here, so everything that configures the engine has to be set above;
    // what follows needs the engine to exist.
    if (Status status = p.startEngine(std::move(setup)); !status) {
        return status;
    }
    Engine& engine = *p.engine;
    if (DebugDraw* overlay = DebugDraw::of(engine); overlay != nullptr && options_.debugOverlay) {
        overlay->setEnabled(true);
    }
    if (target_) {
        // The picture's size comes from the options, not from the hidden window, whose size the
        // system may choose differently. handleEvent() ignores size changes in this mode for the
        // same reason.
        ScreenSize::of(engine)->set(
            {static_cast<float>(options_.width), static_cast<float>(options_.height)});
    } else {
        updateScreenSize();
    }
    if (options_.mode != RunMode::Screenshot) {
        // A screenshot run leaves audio unset, so the loops that pump sound test it first.
        p.audio = AudioOutput::open(engine.log());
    }
    std::cerr << "orbitsling: " << p.window->description() << "\n";
    return {};
}

int DesktopApp::run() {
    switch (options_.mode) {
    case RunMode::Play:
        return play();
    case RunMode::Screenshot:
        return screenshot();
    case RunMode::Benchmark:
        return benchmark();
    }
    return kOk;
}

// The bridge gets both sizes because pointer events arrive in window units while the game lays out
// in drawable pixels; on high-density displays the two differ. Needs a started engine.
void DesktopApp::updateScreenSize() {
    ClientParts& p = *parts_;
    const Vector2 drawable = p.window->drawableSize();
    p.bridge->setWindowSize(p.window->windowSize(), drawable);
    ScreenSize::of(*p.engine)->set(drawable);
}

// Compares the focused field with SDL's own state and acts on a mismatch, so it can run every
// frame without restarting text input.
void DesktopApp::updateTextInput() {
    const InputField* field = UiState::of(*parts_->engine)->focusedField();
    const bool active = SDL_IsTextInputActive() == SDL_TRUE;
    if (field != nullptr && !active) {
        // Tells phone keyboards and input methods where the text goes (window units, y down).
        const Rect rect = field->screenRect();
        const Vector2 window = parts_->window->windowSize();
        const Vector2 drawable = parts_->window->drawableSize();
        // Converts drawable pixels to window units and flips y. With a window 720 high and a
        // drawable of 1440 the scale is 0.5; a field at y = 200, 80 high, has its top at 280 and
        // lands at (1440 - 280) * 0.5 = 580, 40 high.
        const float scale = drawable.y > 0 ? window.y / drawable.y : 1.0f;
        SDL_Rect area{SaturatingCast<int>(rect.x * scale),
                      SaturatingCast<int>((drawable.y - rect.yMax()) * scale),
                      SaturatingCast<int>(rect.width * scale), SaturatingCast<int>(rect.height * scale)};
        SDL_SetTextInputRect(&area);
        SDL_StartTextInput();
    } else if (field == nullptr && active) {
        SDL_StopTextInput();
    }
}

// Returns false when the program should end and true otherwise, whether or not the event was used.
bool DesktopApp::handleEvent(const SDL_Event& event) {
    ClientParts& p = *parts_;
    // The advert is asked first. An event it takes goes no further, so a tap on it can't also
    // press something in the game below.
    if (p.advertTakes(event, p.window->drawableSize())) {
        return true;
    }
    switch (event.type) {
    case SDL_QUIT:
        return false;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && options_.mode != RunMode::Screenshot) {
            updateScreenSize();
        }
        return true;
    case SDL_KEYDOWN:
        // Testing repeat makes a held key count once; without it the window would flip back and
        // forth. The key still reaches the bridge afterwards, as does the overlay key.
        if (event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0 && options_.mode == RunMode::Play) {
            p.window->toggleFullscreen();
        }
        if (event.key.keysym.sym == SDL_GetKeyFromName(kDebugOverlayKey) && event.key.repeat == 0) {
            if (DebugDraw* overlay = DebugDraw::of(*p.engine)) {
                overlay->setEnabled(!overlay->enabled());
            }
        }
        break;
    default:
        break;
    }
    p.bridge->handle(event);
    return true;
}

// A level chosen in the options switches the automatic choice off. Screenshots join in only with a
// forced frame time, because real timings would make the picture depend on the machine's speed.
bool DesktopApp::effectsFollowFrames() const {
    return !options_.effects && (options_.mode != RunMode::Screenshot || options_.forcedFrameSeconds > 0);
}

void DesktopApp::noteFrameTime(double seconds) {
    if (!effectsFollowFrames()) {
        return;
    }
    ClientParts& p = *parts_;
    // A forced time replaces the measured one. The governor's answer says whether its level has to
    // be applied, so the effects are not set anew on each frame.
    if (p.governor.addFrame(options_.forcedFrameSeconds > 0 ? options_.forcedFrameSeconds : seconds)) {
        p.applyEffects(p.governor.level());
        std::cerr << "orbitsling: effects set for speed: " << describeEffects(p.governor.level()) << "\n";
    }
}

int DesktopApp::play() {
    ClientParts& p = *parts_;
    Engine& engine = *p.engine;
    if (Status status = engine.scenes().loadNow(options_.scene); !status) {
        std::cerr << "orbitsling: " << status.error() << "\n";
        return kStartFailed;
    }
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    // Taken after the scene has loaded, so the loading time doesn't land in the first frame's
    // step.
    Uint64 last = SDL_GetPerformanceCounter();
    auto statsStart = std::chrono::steady_clock::now();
    int statsFrames = 0;
    bool running = true;
    while (running && !engine.hasQuit()) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            // handleEvent() stands first so the queue is still emptied after a quit event, and the
            // && keeps a false from being overwritten by a later event.
            running = handleEvent(event) && running;
        }
        if (!running) {
            break;
        }
        // Going full screen and back (F11) need not bring a size event, and one can come before the
        // drawable has its new size: the screen is laid out again whenever the drawable's size differs.
        if (p.window->drawableSize() != ScreenSize::pixelsOf(engine)) {
            updateScreenSize();
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        // Spans one whole pass of the loop, from this point to the same point last time, including
        // drawing and the swap.
        const auto dt = static_cast<float>(static_cast<double>(now - last) / ticksPerSecond);
        last = now;
        const auto workStart = std::chrono::steady_clock::now();
        p.houseAds->update();
        engine.frame(dt);
        // The game may quit during its frame; leaving now skips drawing and sound for it.
        if (engine.hasQuit()) {
            break;
        }
        // Follows the game's frame, so a focus change made in it takes effect at once.
        updateTextInput();
        if (p.audio) {
            p.audio->pump(Audio::of(engine), dt);
        }
        const Vector2 size = p.window->drawableSize();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        const DrawStats stats = p.drawFrame(static_cast<int>(size.x), static_cast<int>(size.y));
        if (effectsFollowFrames()) {
            // The frame's own work, without the wait for the display's refresh that the swap may add.
            glFinish();
            noteFrameTime(secondsSince(workStart));
        }
        p.window->swap();
        ++statsFrames;
        // Divides by the time really passed, which is rarely exactly a second: 61 frames in 1.02 s
        // print as 59.8 fps. The draw figures are those of the latest frame, not averages.
        if (options_.printStats && secondsSince(statsStart) >= 1.0) {
            std::printf("%.1f fps, %d draw calls (scene %d, interface %d), %zu mesh instances, %zu culled\n",
                        statsFrames / secondsSince(statsStart), stats.drawCalls(), stats.sceneDrawCalls,
                        stats.uiDrawCalls, stats.meshInstances, stats.culled);
            std::fflush(stdout);
            statsStart = std::chrono::steady_clock::now();
            statsFrames = 0;
        }
    }
    // Reached both when the window was closed and when the game quit by itself.
    engine.quit();
    return kOk;
}

// Shared by screenshot() and benchmark(): reads the script, loads the scene and hooks up what
// happens before a frame. Returns kOk or the exit code to pass on. The hook keeps a reference to
// the bot, so the caller's bot must live as long as the runner steps frames.
int DesktopApp::prepareScriptedRun(HeadlessRunner& runner, sim::Autoplay& bot) {
    Engine& engine = *parts_->engine;
    // The script is read before the scene loads, so its frame numbers count from the scene's first frame.
    if (!options_.scriptFile.empty()) {
        if (Status status = runner.loadScriptFile(options_.scriptFile); !status) {
            std::cerr << "orbitsling: " << status.error() << "\n";
            return kScriptFailed;
        }
    }
    if (Status status = engine.scenes().loadNow(options_.scene); !status) {
        std::cerr << "orbitsling: " << status.error() << "\n";
        return kStartFailed;
    }
    runner.setBeforeFrame([&bot, &engine, ads = parts_->houseAds, autoplay = options_.autoplay] {
        // Adverts are updated in each scripted frame, as play() does before its own; the bot acts
        // only when autoplay was asked for.
        ads->update();
        if (autoplay) {
            bot.beforeFrame(engine);
        }
    });
    return kOk;
}

int DesktopApp::screenshot() {
    ClientParts& p = *parts_;
    Engine& engine = *p.engine;
    HeadlessRunner runner(engine, kFixedFrame);
    sim::Autoplay bot;
    if (const int failed = prepareScriptedRun(runner, bot); failed != kOk) {
        return failed;
    }
    DrawStats stats;
    const int width = target_->width();
    const int height = target_->height();
    for (std::uint64_t i = 0; i < options_.frames && !engine.hasQuit(); ++i) {
        // Steps one frame at a time so that each can be drawn. The final picture is then the
        // result of the whole sequence of draws, and the governor gets its frames along the way.
        if (Status status = runner.run(1); !status) {
            std::cerr << "orbitsling: " << status.error() << "\n";
            return kScriptFailed;
        }
        target_->bind();
        stats = p.drawFrame(width, height);
        // The 0 is never used as a time: in this mode noteFrameTime() either returns early or puts
        // the forced time in its place.
        noteFrameTime(0.0);
    }
    // With zero frames requested, or an engine that quit before the first, nothing has been drawn
    // yet. One draw gives the file a real picture.
    if (p.framesDrawn() == 0) {
        target_->bind();
        stats = p.drawFrame(width, height);
    }
    // Must come after the last draw and before the pixels are read.
    target_->resolve();
    const std::vector<std::uint8_t> pixels = readFramebuffer(width, height);
    if (Status status = writePng(options_.screenshotFile, width, height, pixels); !status) {
        std::cerr << "orbitsling: " << status.error() << "\n";
        return kIoFailed;
    }
    std::printf("wrote %s: %dx%d after %llu frames, %d draw calls (scene %d, interface %d)\n",
                options_.screenshotFile.c_str(), width, height,
                static_cast<unsigned long long>(runner.frame()), stats.drawCalls(), stats.sceneDrawCalls,
                stats.uiDrawCalls);
    engine.quit();
    return kOk;
}

int DesktopApp::benchmark() {
    ClientParts& p = *parts_;
    Engine& engine = *p.engine;
    HeadlessRunner runner(engine, kFixedFrame);
    sim::Autoplay bot;
    if (const int failed = prepareScriptedRun(runner, bot); failed != kOk) {
        return failed;
    }
    FrameTimes total;
    FrameTimes game;
    FrameTimes drawing;
    FrameTimes calls;
    for (std::uint64_t i = 0; i < options_.frames && !engine.hasQuit(); ++i) {
        // The clock starts before the events, so handling them counts as game time.
        const auto start = std::chrono::steady_clock::now();
        SDL_Event event;
        bool running = true;
        while (SDL_PollEvent(&event) != 0) {
            running = handleEvent(event) && running;
        }
        if (!running) {
            break;
        }
        if (Status status = runner.run(1); !status) {
            std::cerr << "orbitsling: " << status.error() << "\n";
            return kScriptFailed;
        }
        if (p.audio) {
            p.audio->pump(Audio::of(engine), kFixedFrame);
        }
        const double gameSeconds = secondsSince(start);
        const Vector2 size = p.window->drawableSize();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        const DrawStats stats = p.drawFrame(static_cast<int>(size.x), static_cast<int>(size.y));
        p.window->swap();
        // Waits until the GPU is done, so the total includes its work. With a total of 9 ms and a
        // game part of 3 ms, drawing and showing gets 6 ms.
        glFinish();
        const double all = secondsSince(start);
        // Called once the total is fixed, so the cost of changing effects falls into neither this
        // frame's time nor the next one's.
        noteFrameTime(all);
        total.add(all);
        game.add(gameSeconds);
        drawing.add(all - gameSeconds);
        // FrameTimes serves here as a plain collection of numbers for its median and maximum;
        // these are counts, so they are printed without the factor that turns seconds into
        // milliseconds.
        calls.add(stats.drawCalls());
    }
    const Vector2 size = p.window->drawableSize();
    std::printf("benchmark: %zu frames at %dx%d on %s\n", total.count(), static_cast<int>(size.x),
                static_cast<int>(size.y), p.window->description().c_str());
    std::printf("draw calls per frame: median %.0f, max %.0f\n", calls.median(), calls.max());
    std::printf("effects at the end: %s\n",
                describeEffects(effectsFollowFrames() ? p.governor.level()
                                                      : options_.effects.value_or(EffectsLevel::Full))
                    .c_str());
    std::printf("frame time: median %.2f ms, 99th percentile %.2f ms, mean %.2f ms, max %.2f ms\n",
                total.median() * 1e3, total.percentile(0.99) * 1e3, total.mean() * 1e3, total.max() * 1e3);
    std::printf("  game frame: median %.2f ms, 99th percentile %.2f ms\n", game.median() * 1e3,
                game.percentile(0.99) * 1e3);
    std::printf("  drawing and showing: median %.2f ms, 99th percentile %.2f ms\n", drawing.median() * 1e3,
                drawing.percentile(0.99) * 1e3);
    engine.quit();
    return kOk;
}

} // namespace orbit::desktop
