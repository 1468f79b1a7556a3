/*
 * Runs the game in a browser page. start() opens the client parts, starts the engine on them,
 * loads the first scene and stamps the clock; frame() relies on all of that, so create() hands out
 * an app only when start() succeeded. A frame goes from canvas size and events through the engine,
 * keyboard, font and sound to drawing, and ends by handing new saves to the browser. The page
 * answers between frames, by calling the keyboard methods and by writing the font fetch's state
 * into a member that frame() polls.
 */
#include "app/web/WebApp.h"

#include "app/client/ClientParts.h"
#include "app/client/Gl.h"
#include "app/web/WebServices.h"
#include "platform/Log.h"
#include "platform/audio/Audio.h"
#include "platform/headless/StateDump.h"
#include "platform/input/Input.h"
#include "platform/input/ScreenSize.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiState.h"
#include "services/ServerServices.h"

#include <cstdlib>
#include <emscripten/emscripten.h>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

extern "C" {
void orbit_page_setup(double maxPixelRatio);
void orbit_page_canvas_size(int* width, int* height);
void orbit_page_first_frame();
void orbit_audio_unlock_on_gesture();
int orbit_audio_running();
void orbit_storage_write();
void orbit_storage_on_hidden();
// The caller owns the returned text and releases it with std::free; null is accepted.
char* orbit_fetch_origin();
void orbit_keyboard_show(const char* text, double x, double y, double width, double height);
void orbit_keyboard_hide();
// Returns 0 when there is no font to fetch. Otherwise `state` is written later, so it must outlive
// the fetch.
int orbit_fonts_fetch_fallback(const char* path, int* state);
char* orbit_fonts_error();
}

namespace orbit::web {

using namespace client;

namespace {

/// The scene the game starts in.
constexpr const char* kFirstScene = "Main";

// The browser's console gets warnings and errors only: the game logs some lines every frame, and writing
// them to the console costs a phone more than the frame itself. The in-memory log (the state dump) keeps
// every line.
void toConsole(const LogLine& line) {
    if (line.level != LogLevel::Error && line.level != LogLevel::Warning) {
        return;
    }
    const int level = line.level == LogLevel::Error ? EM_LOG_ERROR : EM_LOG_WARN;
    // The line is passed as an argument, not as the format, so a percent sign in it prints as it
    // stands.
    emscripten_log(EM_LOG_CONSOLE | level, "[%s] %s", std::string(Log::levelName(line.level)).c_str(),
                   line.text.c_str());
}

/// Seconds before a fallback font that could not be fetched is asked for again, if lines still need it.
constexpr double kFallbackRetrySeconds = 60;

std::string pageOrigin() {
    const std::unique_ptr<char, decltype(&std::free)> origin(orbit_fetch_origin(), &std::free);
    return origin ? origin.get() : "";
}

} // namespace

// Defined here because the header only forward-declares ClientParts, and destroying parts_ needs
// the full type.
WebApp::WebApp() = default;
WebApp::~WebApp() = default;

Result<std::unique_ptr<WebApp>> WebApp::create(bool storageOpen, const std::string& storageError) {
    // The constructor is private, out of reach of std::make_unique. If start() fails, this pointer
    // destroys the half-started app.
    std::unique_ptr<WebApp> app(new WebApp());
    if (Status status = app->start(storageOpen, storageError); !status) {
        return Error{status.error()};
    }
    return app;
}

Status WebApp::start(bool storageOpen, const std::string& storageError) {
    // Fingers are the pointer on a phone; the mouse events SDL would make from them are not wanted.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    DisplaySetup display;
    display.window.esOnly = true;
    display.window.pageSized = true;
    Result<std::unique_ptr<ClientParts>> opened = ClientParts::open(display);
    if (!opened) {
        return Error{opened.error()};
    }
    parts_ = std::move(opened.value());
    ClientParts& p = *parts_;
    orbit_page_setup(kMaxPixelRatio);

    const std::filesystem::path saves = kSaveFolder;
    const std::filesystem::path prefs = saves / "prefs.json";
    // Asked before the engine runs, so a file written by this run cannot be taken for an earlier
    // save.
    const bool firstStart = storageOpen && !std::filesystem::exists(prefs);
    EngineSetup setup;
    setup.config.dataDir = ORBIT_WEB_DATA_DIR;
    // An empty path keeps the preferences in memory only.
    setup.config.prefsFile = storageOpen ? prefs.string() : std::string();
    // The page's own server answers the game's API, wherever the page was opened from.
    setup.config.serverUrl = pageOrigin();
    setup.console = toConsole;
    const std::filesystem::path guestIdFile = storageOpen ? saves / kGuestIdFile : std::filesystem::path();
    setup.installServices = [guestIdFile](Engine& engine) { installWebServices(engine, guestIdFile); };
    // SDL counts milliseconds: 2500 ticks become 2.5 seconds.
    setup.realClock = [] { return static_cast<double>(SDL_GetTicks64()) / 1000.0; };
    if (Status status = p.startEngine(std::move(setup)); !status) {
        return status;
    }
    Engine& engine = *p.engine;
    if (!storageOpen) {
        engine.log().warning("the browser's storage could not be read (" + storageError +
                             "): the game starts fresh, and keeps nothing once this page is closed");
    } else if (firstStart) {
        engine.log().info("no saved game in this browser yet: the game starts fresh");
    }
    // Needs the engine, and comes before loadNow so the first scene loads with the canvas's real
    // size.
    updateScreenSize();
    // Sound is optional: when this yields nothing the start goes on, and frame() skips the pump.
    p.audio = AudioOutput::open(engine.log());
    orbit_audio_unlock_on_gesture();
    orbit_storage_on_hidden();
    engine.log().info("orbitsling in the browser: " + p.window->description());
    if (Status status = engine.scenes().loadNow(kFirstScene); !status) {
        return Error{status.error()};
    }
    // Hands over whatever was saved while the engine and scene started, without waiting for the
    // first frame.
    persistSaves();
    // Stamped last, so the first frame's dt leaves out the loading time.
    lastFrameAt_ = emscripten_get_now() / 1000.0;
    return {};
}

void WebApp::updateScreenSize() {
    ClientParts& p = *parts_;
    int width = 0;
    int height = 0;
    orbit_page_canvas_size(&width, &height);
    const Vector2 drawable{static_cast<float>(width), static_cast<float>(height)};
    p.bridge->setWindowSize(p.window->windowSize(), drawable);
    if (ScreenSize* screen = ScreenSize::of(*p.engine);
        screen != nullptr && (screen->pixels().x != drawable.x || screen->pixels().y != drawable.y)) {
        screen->set(drawable);
    }
}

void WebApp::persistSaves() {
    ClientParts& p = *parts_;
    // Several saves within a frame cost one write: with 3 handed over and the count now 5, the
    // storage is written once and 5 is noted.
    if (p.engine->prefs().saveCount() != savesPersisted_) {
        savesPersisted_ = p.engine->prefs().saveCount();
        orbit_storage_write();
    }
}

void WebApp::frame() {
    ClientParts& p = *parts_;
    Engine& engine = *p.engine;
    const double now = emscripten_get_now() / 1000.0;
    // Real time since the last frame, not clamped here: 10.000 s then 10.016 s gives 0.016.
    const auto dt = static_cast<float>(now - lastFrameAt_);
    lastFrameAt_ = now;

    updateScreenSize();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // An event the advert takes stops here, so a tap on it does not also reach the game
        // underneath.
        if (p.advertTakes(event, ScreenSize::pixelsOf(engine))) {
            continue;
        }
        p.bridge->handle(event);
    }
    p.houseAds->update();
    engine.frame(dt);
    ++framesRun_;
    // After the engine's frame, so a field that gained or lost the focus in it is followed at
    // once.
    updateKeyboard();
    updateFallbackFont(now);
    if (p.audio) {
        p.audio->pump(Audio::of(engine), dt);
        // The flag latches: once sound has been seen running, the page is not asked again and the
        // line is logged once.
        if (!soundRunning_ && orbit_audio_running() != 0) {
            soundRunning_ = true;
            engine.log().info("sound is on (the browser starts it at the first touch)");
        }
    }
    // The browser's frame interval is the frame's cost here: drawing runs on after the call returns.
    if (p.governor.addFrame(dt)) {
        p.applyEffects(p.governor.level());
        engine.log().info("effects set for speed: " + describeEffects(p.governor.level()));
    }

    const Vector2 size = ScreenSize::pixelsOf(engine);
    // Framebuffer 0 is the canvas; an offscreen target may still be bound from earlier work.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    p.drawFrame(static_cast<int>(size.x), static_cast<int>(size.y));
    persistSaves();
    // The count was raised above, so 1 means the first picture has just been drawn.
    if (framesRun_ == 1) {
        orbit_page_first_frame();
    }
}

// A state machine stepped once a frame: idle may ask for the file, arrived and failed return to
// idle, and a fetch under way matches no branch. The page holds the address of fallbackFetch_, so
// the app must stay alive and in place during a fetch.
void WebApp::updateFallbackFont(double now) {
    ClientParts& p = *parts_;
    Log& log = p.engine->log();
    if (fallbackFetch_ == kFallbackIdle) {
        if (!p.fonts->fallbackWanted() || now < fallbackRetryAt_) {
            return;
        }
        if (orbit_fonts_fetch_fallback(Fonts::kFallbackPath, &fallbackFetch_) == 0) {
            log.warning(
                "this build has no fallback font: characters the game's font lacks are drawn as boxes");
            // `now` never reaches infinity, so this run does not ask again.
            fallbackRetryAt_ = std::numeric_limits<double>::infinity();
        } else {
            log.info("fetching the fallback font, for characters the game's font lacks");
        }
    } else if (fallbackFetch_ == kFallbackArrived) {
        // Back to idle first, so an arrival is handled once whether or not the font opens.
        fallbackFetch_ = kFallbackIdle;
        if (Status status = p.fonts->openFallback(); !status) {
            log.warning("the fallback font cannot be used (" + status.error() +
                        "): characters the game's font lacks are drawn as boxes");
            fallbackRetryAt_ = std::numeric_limits<double>::infinity();
        } else {
            p.text->redrawLacking();
            log.info("the fallback font is in: characters the game's font lacks are drawn with it");
        }
        // The font's bytes are the fonts' own now: the file's copy would only double them.
        std::error_code ignored;
        // The error_code overload does not throw; a file left behind costs only memory.
        std::filesystem::remove(Fonts::kFallbackPath, ignored);
    } else if (fallbackFetch_ == kFallbackFailed) {
        fallbackFetch_ = kFallbackIdle;
        const std::unique_ptr<char, decltype(&std::free)> why(orbit_fonts_error(), &std::free);
        log.warning(std::string("the fallback font could not be fetched (") +
                    (why ? why.get() : "unknown error") +
                    "): characters the game's font lacks stay boxes for now");
        // A failure at 100 s allows the next request from 160 s on.
        fallbackRetryAt_ = now + kFallbackRetrySeconds;
    }
}

// While a field has the focus the page gets its text and rectangle every frame, so the input
// follows both. keyboardShown_ limits hiding to one call.
void WebApp::updateKeyboard() {
    ClientParts& p = *parts_;
    const InputField* field = UiState::of(*p.engine)->focusedField();
    if (field != nullptr) {
        const Rect rect = field->screenRect();
        orbit_keyboard_show(field->text.c_str(), rect.x, rect.y, rect.width, rect.height);
        keyboardShown_ = true;
    } else if (keyboardShown_) {
        orbit_keyboard_hide();
        keyboardShown_ = false;
    }
}

void WebApp::keyboardText(std::string_view utf8) {
    Input::of(*parts_->engine)->textEntered(utf8);
}

// Press and release go in together, so no key stays held.
void WebApp::keyboardKey(std::string_view name) {
    Input& input = *Input::of(*parts_->engine);
    input.keyDown(name);
    input.keyUp(name);
}

// Clearing the focus matters as much as the flag: with the field still focused, the next frame
// would bring the keyboard back.
void WebApp::keyboardClosed() {
    ClientParts& p = *parts_;
    keyboardShown_ = false;
    UiState::of(*p.engine)->setFocusedField(nullptr);
}

std::string WebApp::state() const {
    return stateDump(*parts_->engine, framesRun_, {}).dump();
}

std::uint64_t WebApp::frames() const {
    return framesRun_;
}

void WebApp::pageHidden() {
    // The flush comes first because persistSaves() acts only on saves the store has already
    // counted.
    parts_->engine->prefs().flush();
    persistSaves();
}

} // namespace orbit::web
