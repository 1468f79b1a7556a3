/*
 * Brings a client up in two stages, then draws its frames. The first stage goes from the libraries
 * through fonts and window to the renderers, and the first step that fails ends it with that
 * step's error. The second builds the engine and ties the adverts, overlay and input bridge to it,
 * borrowing the text, sprite and white textures of the first, so it must come after a successful
 * open. Drawing frames and routing events to an advert dereference what the second stage sets, so
 * both have to wait for it.
 */
#include "app/client/ClientParts.h"

#include "app/client/GameFrame.h"
#include "app/client/Gl.h"
#include "app/client/Textures.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/Services.h"
#include "platform/systems/StandardSystems.h"
#include "platform/ui/UiState.h"

#include <string_view>

namespace orbit::client {
namespace {

/// Text, sprite and font caches drop what has not been drawn for this many frames.
constexpr std::uint64_t kSweepEvery = 300;
/// The settings' line that says effects were turned down for speed.
constexpr std::string_view kEffectsNote = "Canvas/Menu/SettingsMenu/EffectsNote";

} // namespace

ClientParts::~ClientParts() = default;

// The constructor is private, hence the plain new. When a step fails, the half-built parts are
// destroyed on return, and the members not yet reached are simply null or empty.
Result<std::unique_ptr<ClientParts>> ClientParts::open(const DisplaySetup& setup) {
    std::unique_ptr<ClientParts> parts(new ClientParts(setup.sdlSubsystems));
    if (Status status = parts->openDisplay(setup); !status) {
        return Error{status.error()};
    }
    return parts;
}

Status ClientParts::openDisplay(const DisplaySetup& setup) {
    if (!sdl.ok()) {
        return Error{"cannot start SDL: " + sdl.error() + setup.sdlHint};
    }
    if (!ttf.ok()) {
        return Error{std::string("cannot start SDL_ttf: ") + TTF_GetError()};
    }
    Result<Fonts> opened = Fonts::open();
    if (!opened) {
        return Error{opened.error()};
    }
    fonts.emplace(std::move(opened.value()));

    Result<std::unique_ptr<GameWindow>> madeWindow = GameWindow::open(setup.window);
    if (!madeWindow) {
        return Error{madeWindow.error()};
    }
    window = std::move(madeWindow.value());
    // Text fields start the system's text input themselves, when one is being edited.
    SDL_StopTextInput();

    // The texture is a GL object, so the window and its context must exist by now. Both renderers
    // below are handed its raw handle, which is why it is made before them.
    white = makeWhiteTexture();
    text = std::make_unique<TextTextures>(*fonts);
    sprites = std::make_unique<SpriteTextures>();
    Result<std::unique_ptr<SceneRenderer>> madeScene =
        SceneRenderer::create(window->dialect(), *text, white.get());
    if (!madeScene) {
        return Error{madeScene.error()};
    }
    scene = std::move(madeScene.value());
    // This uses the scene renderer and the window's dialect, so it cannot move above either of
    // them.
    applyEffects(setup.effects);
    uiBatch = std::make_unique<TexturedBatch>();
    ui = std::make_unique<UiRenderer>(*text, *sprites, white.get());
    return {};
}

Status ClientParts::startEngine(EngineSetup setup) {
    engine = std::make_unique<Engine>(std::move(setup.config));
    // Lines logged while the engine was being constructed came before the sink, so the loop below
    // passes them on; an empty console skips that.
    engine->log().setSink(setup.console);
    if (setup.console) {
        for (const LogLine& line : engine->log().lines()) {
            setup.console(line);
        }
    }
    addStandardSystems(*engine);
    fade = &engine->addSystem(std::make_unique<SceneFade>());
    if (setup.installServices) {
        setup.installServices(*engine);
    }
    realClock = std::move(setup.realClock);
    auto adverts = std::make_unique<HouseAdsClient>(*engine, std::move(setup.adverts), realClock);
    // The plain pointer is taken before the move, since `adverts` is null once the services own
    // the client.
    houseAds = adverts.get();
    Services::of(*engine).setAds(std::move(adverts));
    advert = std::make_unique<AdvertOverlay>(*text, *sprites, white.get());
    Input* input = Input::of(*engine);
    // On this error the engine, fade and adverts are already in place, but the bridge is still
    // null.
    if (input == nullptr) {
        return Error{"the engine has no input system"};
    }
    bridge = std::make_unique<SdlInputBridge>(*input, *UiState::of(*engine));
    return {};
}

void ClientParts::applyEffects(EffectsLevel level) {
    const EffectsChoice choice = effectsAt(level);
    scene->setEffects({choice.bloom, {choice.bloomDivisor, choice.bloomTaps}, choice.detail});
    // GL ES has no switch for it: there the window's samples stay on.
    if (window->dialect() == GlslDialect::Core330) {
        if (choice.multisample) {
            glEnable(GL_MULTISAMPLE);
        } else {
            glDisable(GL_MULTISAMPLE);
        }
    }
    effectsReduced_ = level != EffectsLevel::Full;
}

void ClientParts::showEffectsNote() {
    // A scene without this line is left alone, and comparing first means setActive runs only when
    // the state has to change.
    if (GameObject* note = engine->scene().findObject(kEffectsNote);
        note != nullptr && note->activeSelf() != effectsReduced_) {
        note->setActive(effectsReduced_);
    }
}

DrawStats ClientParts::drawFrame(int width, int height) {
    showEffectsNote();
    // Without a clock from the app, SDL's milliseconds serve as seconds: 2500 ticks give 2.5.
    const double now = realClock ? realClock() : static_cast<double>(SDL_GetTicks64()) / 1000.0;
    const DrawStats stats = drawGameFrame(
        *engine, {*scene, *ui, *uiBatch, white.get(), *advert, *fade, *houseAds}, width, height, now);
    // The count goes up before the test, so the first sweep follows frame 300. Sweeping after the
    // drawing lets this frame's use count.
    if (++framesDrawn_ % kSweepEvery == 0) {
        text->sweep();
        sprites->sweep();
        fonts->sweep();
    }
    return stats;
}

bool ClientParts::advertTakes(const SDL_Event& event, Vector2 drawable) {
    // With no advert showing, the test stops here and the event never reaches the routing.
    return houseAds->showing() && routeAdvertEvent(event, *houseAds, *bridge, window->windowSize(), drawable);
}

} // namespace orbit::client
