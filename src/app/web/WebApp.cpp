#include "app/web/WebApp.h"

#include "app/client/AdvertOverlay.h"
#include "app/client/AudioOutput.h"
#include "app/client/EffectsGovernor.h"
#include "app/client/Fonts.h"
#include "app/client/GameFrame.h"
#include "app/client/GameWindow.h"
#include "app/client/Gl.h"
#include "app/client/SceneFade.h"
#include "app/client/SceneRenderer.h"
#include "app/client/SdlHandles.h"
#include "app/client/SdlInputBridge.h"
#include "app/client/SpriteTextures.h"
#include "app/client/TextTextures.h"
#include "app/client/TexturedBatch.h"
#include "app/client/Textures.h"
#include "app/client/UiRenderer.h"
#include "app/web/WebServices.h"
#include "platform/Log.h"
#include "platform/audio/Audio.h"
#include "platform/headless/StateDump.h"
#include "platform/input/Input.h"
#include "platform/input/ScreenSize.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Services.h"
#include "platform/systems/StandardSystems.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiState.h"
#include "services/HouseAdsClient.h"
#include "services/ServerServices.h"

#include <cstdlib>
#include <emscripten/emscripten.h>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

extern "C" {
void orbit_page_setup(double maxPixelRatio);
void orbit_page_canvas_size(int* width, int* height);
void orbit_page_first_frame();
void orbit_audio_unlock_on_gesture();
int orbit_audio_running();
void orbit_storage_write();
void orbit_storage_on_hidden();
char* orbit_fetch_origin();
void orbit_keyboard_show(const char* text, double x, double y, double width, double height);
void orbit_keyboard_hide();
}

namespace orbit::web {

using namespace client;

namespace {

/// The scene the game starts in.
constexpr const char* kFirstScene = "Main";
/// Text, sprite and font caches drop what has not been drawn for this many frames.
constexpr std::uint64_t kSweepEvery = 300;
/// The settings' line that says effects were turned down for speed.
constexpr std::string_view kEffectsNote = "Canvas/Menu/SettingsMenu/EffectsNote";

// The browser's console gets warnings and errors only: the game logs some lines every frame, and writing
// them to the console costs a phone more than the frame itself. The in-memory log (the state dump) keeps
// every line.
void toConsole(const LogLine& line) {
    if (line.level != LogLevel::Error && line.level != LogLevel::Warning) {
        return;
    }
    const int level = line.level == LogLevel::Error ? EM_LOG_ERROR : EM_LOG_WARN;
    emscripten_log(EM_LOG_CONSOLE | level, "[%s] %s", std::string(Log::levelName(line.level)).c_str(),
                   line.text.c_str());
}

std::string pageOrigin() {
    const std::unique_ptr<char, decltype(&std::free)> origin(orbit_fetch_origin(), &std::free);
    return origin ? origin.get() : "";
}

} // namespace

/// Everything the app owns, in the order it is made, so it is destroyed in reverse: the engine and the
/// GL objects go while the context exists, the context before the window, SDL last.
struct WebApp::Parts {
    Parts() : sdl(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) {}

    SdlLibrary sdl;
    TtfLibrary ttf;
    std::unique_ptr<GameWindow> window;
    std::optional<Fonts> fonts;
    GlTexture white;
    std::unique_ptr<TextTextures> text;
    std::unique_ptr<SpriteTextures> sprites;
    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<TexturedBatch> uiBatch;
    std::unique_ptr<UiRenderer> ui;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SdlInputBridge> bridge;
    std::unique_ptr<AudioOutput> audio;
    std::unique_ptr<AdvertOverlay> advert;
    HouseAdsClient* houseAds = nullptr; ///< owned by the engine's services
    SceneFade* fade = nullptr;          ///< owned by the engine
    EffectsGovernor governor;
    bool effectsReduced = false;
    bool soundRunning = false;
    bool keyboardShown = false;
    std::size_t savesPersisted = 0; ///< the store's save count last handed to the browser's storage
    std::uint64_t framesRun = 0;
    double lastFrameAt = 0; ///< seconds, emscripten_get_now
};

WebApp::WebApp() = default;
WebApp::~WebApp() = default;

Result<std::unique_ptr<WebApp>> WebApp::create(bool storageOpen, const std::string& storageError) {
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
    parts_ = std::make_unique<Parts>();
    Parts& p = *parts_;
    if (!p.sdl.ok()) {
        return Error{"cannot start SDL: " + p.sdl.error()};
    }
    if (!p.ttf.ok()) {
        return Error{std::string("cannot start SDL_ttf: ") + TTF_GetError()};
    }
    Result<Fonts> fonts = Fonts::open();
    if (!fonts) {
        return Error{fonts.error()};
    }
    p.fonts.emplace(std::move(fonts.value()));

    WindowConfig config;
    config.esOnly = true;
    config.pageSized = true;
    Result<std::unique_ptr<GameWindow>> window = GameWindow::open(config);
    if (!window) {
        return Error{window.error()};
    }
    p.window = std::move(window.value());
    orbit_page_setup(kMaxPixelRatio);
    SDL_StopTextInput();

    p.white = makeWhiteTexture();
    p.text = std::make_unique<TextTextures>(*p.fonts);
    p.sprites = std::make_unique<SpriteTextures>();
    Result<std::unique_ptr<SceneRenderer>> scene =
        SceneRenderer::create(p.window->dialect(), *p.text, p.white.get());
    if (!scene) {
        return Error{scene.error()};
    }
    p.scene = std::move(scene.value());
    const EffectsChoice full = effectsAt(EffectsLevel::Full);
    p.scene->setEffects({full.bloom, {full.bloomDivisor, full.bloomTaps}, full.detail});
    p.uiBatch = std::make_unique<TexturedBatch>();
    p.ui = std::make_unique<UiRenderer>(*p.text, *p.sprites, p.white.get());

    const std::filesystem::path saves = kSaveFolder;
    const std::filesystem::path prefs = saves / "prefs.json";
    const bool firstStart = storageOpen && !std::filesystem::exists(prefs);
    EngineConfig engineConfig;
    engineConfig.dataDir = ORBIT_WEB_DATA_DIR;
    engineConfig.prefsFile = storageOpen ? prefs.string() : std::string();
    // The page's own server answers the game's API, wherever the page was opened from.
    engineConfig.serverUrl = pageOrigin();
    p.engine = std::make_unique<Engine>(std::move(engineConfig));
    Engine& engine = *p.engine;
    engine.log().setSink(toConsole);
    for (const LogLine& line : engine.log().lines()) {
        toConsole(line);
    }
    if (!storageOpen) {
        engine.log().warning("the browser's storage could not be read (" + storageError +
                             "): the game starts fresh, and keeps nothing once this page is closed");
    } else if (firstStart) {
        engine.log().info("no saved game in this browser yet: the game starts fresh");
    }
    addStandardSystems(engine);
    p.fade = &engine.addSystem(std::make_unique<SceneFade>());
    installWebServices(engine, storageOpen ? saves / kGuestIdFile : std::filesystem::path());
    auto houseAds = std::make_unique<HouseAdsClient>(
        engine, HouseAdsSettings{}, [] { return static_cast<double>(SDL_GetTicks64()) / 1000.0; });
    p.houseAds = houseAds.get();
    Services::of(engine).setAds(std::move(houseAds));
    p.advert = std::make_unique<AdvertOverlay>(*p.text, *p.sprites, p.white.get());
    Input* input = Input::of(engine);
    if (input == nullptr) {
        return Error{"the engine has no input system"};
    }
    p.bridge = std::make_unique<SdlInputBridge>(*input, *UiState::of(engine));
    updateScreenSize();
    p.audio = AudioOutput::open(engine.log());
    orbit_audio_unlock_on_gesture();
    orbit_storage_on_hidden();
    engine.log().info("orbitsling in the browser: " + p.window->description());
    if (Status status = engine.scenes().loadNow(kFirstScene); !status) {
        return Error{status.error()};
    }
    persistSaves();
    p.lastFrameAt = emscripten_get_now() / 1000.0;
    return {};
}

void WebApp::updateScreenSize() {
    Parts& p = *parts_;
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
    Parts& p = *parts_;
    if (p.engine->prefs().saveCount() != p.savesPersisted) {
        p.savesPersisted = p.engine->prefs().saveCount();
        orbit_storage_write();
    }
}

void WebApp::frame() {
    Parts& p = *parts_;
    Engine& engine = *p.engine;
    const double now = emscripten_get_now() / 1000.0;
    const auto dt = static_cast<float>(now - p.lastFrameAt);
    p.lastFrameAt = now;

    updateScreenSize();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        const Vector2 drawable = ScreenSize::pixelsOf(engine);
        if (p.houseAds->showing() &&
            routeAdvertEvent(event, *p.houseAds, *p.bridge, p.window->windowSize(), drawable)) {
            continue;
        }
        p.bridge->handle(event);
    }
    p.houseAds->update();
    engine.frame(dt);
    ++p.framesRun;
    updateKeyboard();
    if (p.audio) {
        p.audio->pump(Audio::of(engine), dt);
        if (!p.soundRunning && orbit_audio_running() != 0) {
            p.soundRunning = true;
            engine.log().info("sound is on (the browser starts it at the first touch)");
        }
    }
    // The browser's frame interval is the frame's cost here: drawing runs on after the call returns.
    if (p.governor.addFrame(dt)) {
        const EffectsChoice choice = effectsAt(p.governor.level());
        p.scene->setEffects({choice.bloom, {choice.bloomDivisor, choice.bloomTaps}, choice.detail});
        p.effectsReduced = p.governor.level() != EffectsLevel::Full;
        engine.log().info("effects set for speed: " + describeEffects(p.governor.level()));
    }
    if (GameObject* note = engine.scene().findObject(kEffectsNote);
        note != nullptr && note->activeSelf() != p.effectsReduced) {
        note->setActive(p.effectsReduced);
    }

    const Vector2 size = ScreenSize::pixelsOf(engine);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    drawGameFrame(engine, {*p.scene, *p.ui, *p.uiBatch, p.white.get(), *p.advert, *p.fade, *p.houseAds},
                  static_cast<int>(size.x), static_cast<int>(size.y),
                  static_cast<double>(SDL_GetTicks64()) / 1000.0);
    if (p.framesRun % kSweepEvery == 0) {
        p.text->sweep();
        p.sprites->sweep();
        p.fonts->sweep();
    }
    persistSaves();
    if (p.framesRun == 1) {
        orbit_page_first_frame();
    }
}

void WebApp::updateKeyboard() {
    Parts& p = *parts_;
    const InputField* field = UiState::of(*p.engine)->focusedField();
    if (field != nullptr) {
        const Rect rect = field->screenRect();
        orbit_keyboard_show(field->text.c_str(), rect.x, rect.y, rect.width, rect.height);
        p.keyboardShown = true;
    } else if (p.keyboardShown) {
        orbit_keyboard_hide();
        p.keyboardShown = false;
    }
}

void WebApp::keyboardText(std::string_view utf8) {
    Input::of(*parts_->engine)->textEntered(utf8);
}

void WebApp::keyboardKey(std::string_view name) {
    Input& input = *Input::of(*parts_->engine);
    input.keyDown(name);
    input.keyUp(name);
}

void WebApp::keyboardClosed() {
    Parts& p = *parts_;
    p.keyboardShown = false;
    UiState::of(*p.engine)->setFocusedField(nullptr);
}

std::string WebApp::state() const {
    return stateDump(*parts_->engine, parts_->framesRun, {}).dump();
}

std::uint64_t WebApp::frames() const {
    return parts_->framesRun;
}

void WebApp::pageHidden() {
    parts_->engine->prefs().flush();
    persistSaves();
}

} // namespace orbit::web
