#pragma once
/// One drawn frame of the game and the window events an advert takes, as the desktop game and the
/// browser build both do them: the 3D view, the interface over it, the scene-change veil, and a house
/// advert over everything while one is up (it then takes the pointer and keys; Escape skips or closes it).

#include "app/client/DrawStats.h"
#include "platform/Vector2.h"

#include <SDL.h>

namespace orbit {
class Engine;
class HouseAdsClient;
} // namespace orbit

namespace orbit::client {

class AdvertOverlay;
class SceneFade;
class SceneRenderer;
class SdlInputBridge;
class TexturedBatch;
class UiRenderer;

/// What draws a frame; all owned by the app.
struct FrameDrawers {
    SceneRenderer& scene;
    UiRenderer& ui;
    TexturedBatch& uiBatch;
    unsigned white; ///< a 1 x 1 white texture
    AdvertOverlay& advert;
    const SceneFade& fade;
    HouseAdsClient& houseAds;
};

/// Draws the scene and interface into the bound framebuffer of `width` x `height` pixels; `realSeconds`
/// times an advert's countdown.
DrawStats drawGameFrame(Engine& engine, const FrameDrawers& drawers, int width, int height,
                        double realSeconds);

/// While an advert is up it takes the pointer and keys: true for an event it took. Positions are turned
/// into pixels by `bridge`; `window` and `drawable` are the window's size in its units and in pixels.
bool routeAdvertEvent(const SDL_Event& event, HouseAdsClient& houseAds, const SdlInputBridge& bridge,
                      Vector2 window, Vector2 drawable);

} // namespace orbit::client
