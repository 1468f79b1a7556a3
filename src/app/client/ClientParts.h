#pragma once
/// What a client app (the desktop game, the browser build) owns and how it is put together: SDL and SDL_ttf,
/// the window and its GL context, the fonts, the renderers, the engine with its standard systems and scene
/// fade, the house adverts and their overlay, the input bridge, the sound out and the effects governor. An
/// app keeps only what differs: the window's and the engine's settings, its services and clocks, its loop.
///
/// Made in two steps: open() brings up everything that draws, startEngine() the engine and what hangs on
/// it. Members are declared in the order they are made, so they are destroyed in reverse: the engine and
/// the GL objects go while the context exists, the context before the window, SDL last. An app that makes
/// GL objects of its own must destroy them before its ClientParts.

#include "app/client/AdvertOverlay.h"
#include "app/client/AudioOutput.h"
#include "app/client/DrawStats.h"
#include "app/client/EffectsGovernor.h"
#include "app/client/Fonts.h"
#include "app/client/GameWindow.h"
#include "app/client/GlHandles.h"
#include "app/client/SceneFade.h"
#include "app/client/SceneRenderer.h"
#include "app/client/SdlHandles.h"
#include "app/client/SdlInputBridge.h"
#include "app/client/SpriteTextures.h"
#include "app/client/TextTextures.h"
#include "app/client/TexturedBatch.h"
#include "app/client/UiRenderer.h"
#include "platform/Log.h"
#include "platform/Result.h"
#include "platform/scene/Engine.h"
#include "services/HouseAdsClient.h"

#include <SDL.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orbit::client {

/// What the drawing side is opened with.
struct DisplaySetup {
    Uint32 sdlSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
    std::string sdlHint; ///< added to the error when SDL does not start (what the player can do about it)
    WindowConfig window;
    EffectsLevel effects = EffectsLevel::Full; ///< the renderer's costly passes at the start
};

/// What the engine is started with.
struct EngineSetup {
    EngineConfig config;
    Log::Sink console;                            ///< where log lines go besides the in-memory log
    std::function<void(Engine&)> installServices; ///< puts the app's services in, after the standard systems
    HouseAdsSettings adverts;
    HouseAdsClient::Clock realClock; ///< seconds that run on while an advert holds game time still
};

class ClientParts {
public:
    /// Starts SDL and SDL_ttf, reads the fonts, opens the window and makes the renderers. The error names
    /// the step that failed and why.
    static Result<std::unique_ptr<ClientParts>> open(const DisplaySetup& setup);
    ~ClientParts();
    ClientParts(const ClientParts&) = delete;
    ClientParts& operator=(const ClientParts&) = delete;

    /// Makes the engine: the console gets the lines logged so far and every later one; then the standard
    /// systems, the scene fade, the app's services, the house adverts (as the services' adverts) and the
    /// input bridge.
    Status startEngine(EngineSetup setup);

    /// Switches the renderer's costly passes to what `level` keeps.
    void applyEffects(EffectsLevel level);
    /// Draws the scene and interface into the bound framebuffer of `width` x `height` pixels, with the
    /// settings' line about reduced effects shown while they are reduced; every few hundred frames the
    /// text, sprite and font caches drop what was not drawn.
    DrawStats drawFrame(int width, int height);
    /// While an advert is up it takes the pointer and keys: true for an event it took. `drawable` is the
    /// drawing surface's size in pixels.
    bool advertTakes(const SDL_Event& event, Vector2 drawable);
    /// Frames drawn so far.
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    /// Whether some costly pass is down from its best.
    bool effectsReduced() const { return effectsReduced_; }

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
    std::unique_ptr<AudioOutput> audio; ///< opened by the app, where it plays sound
    std::unique_ptr<AdvertOverlay> advert;
    HouseAdsClient* houseAds = nullptr; ///< owned by the engine's services
    SceneFade* fade = nullptr;          ///< owned by the engine
    EffectsGovernor governor;
    HouseAdsClient::Clock realClock;

private:
    explicit ClientParts(Uint32 sdlSubsystems) : sdl(sdlSubsystems) {}
    Status openDisplay(const DisplaySetup& setup);
    /// Shows the settings' line about reduced effects while they are reduced.
    void showEffectsNote();

    bool effectsReduced_ = false;
    std::uint64_t framesDrawn_ = 0;
};

} // namespace orbit::client
