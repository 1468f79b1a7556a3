/*
 * Draws one frame back to front: the planned 3D scene goes straight to the framebuffer, then
 * interface, veil and advert are gathered in that order into one shared batch and drawn together,
 * so later parts cover earlier ones. Input for an advert is handled apart from drawing. That
 * routing never checks whether an advert is showing, so the caller must use it only while one is.
 */
#include "app/client/GameFrame.h"

#include "app/client/AdvertOverlay.h"
#include "app/client/Gl.h"
#include "app/client/RenderMath.h"
#include "app/client/SceneFade.h"
#include "app/client/ScenePlan.h"
#include "app/client/SceneRenderer.h"
#include "app/client/SdlInputBridge.h"
#include "app/client/TexturedBatch.h"
#include "app/client/UiGeometry.h"
#include "app/client/UiRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiState.h"
#include "services/HouseAdsClient.h"

#include <vector>

namespace orbit::client {

DrawStats drawGameFrame(Engine& engine, const FrameDrawers& d, int width, int height, double realSeconds) {
    const double seconds = engine.time().time();
    DrawStats stats;
    const ScenePlan plan = planScene(engine, {static_cast<float>(width), static_cast<float>(height)});
    d.scene.draw(plan, width, height, seconds, stats);

    d.ui.build(*UiState::of(engine), seconds, d.uiBatch);
    if (const float veil = d.fade.veil(); veil > 0.0f) {
        std::vector<TexturedVertex>& vertices = d.uiBatch.vertices();
        // Taken before the quad is appended, so the white texture is attached from the veil's
        // first vertex on and not to the interface before it.
        const std::size_t first = vertices.size();
        appendQuad(vertices, Rect{0, 0, static_cast<float>(width), static_cast<float>(height)},
                   Color(0, 0, 0, veil));
        d.uiBatch.addAppended(d.white, first);
    }
    // The advert runs on real seconds, while the scene and interface above use the engine's clock.
    if (const auto& shown = d.houseAds.showing()) {
        d.advert.build(*shown, engine, static_cast<float>(width), static_cast<float>(height), realSeconds,
                       d.uiBatch);
    }
    if (!d.uiBatch.empty()) {
        // The batch relies on drawing order alone, so depth, culling or stencil state left on by
        // the scene could drop parts of it.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const ShaderProgram& program = d.scene.texturedProgram();
        program.use();
        const Matrix4 projection = pixelProjection(static_cast<float>(width), static_cast<float>(height));
        glUniformMatrix4fv(program.uniform("uTransform"), 1, GL_FALSE, projection.data());
        glUniform1i(program.uniform("uTexture"), 0);
        stats.uiDrawCalls = d.uiBatch.draw();
        glDisable(GL_BLEND);
    }
    return stats;
}

bool routeAdvertEvent(const SDL_Event& event, HouseAdsClient& houseAds, const SdlInputBridge& bridge,
                      Vector2 window, Vector2 drawable) {
    switch (event.type) {
    case SDL_MOUSEBUTTONUP:
        // SDL can also report a touch as a mouse click; without this test one tap would press here
        // and again at finger-up.
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
            AdvertOverlay::press(
                houseAds,
                bridge.toPixel(static_cast<float>(event.button.x), static_cast<float>(event.button.y)),
                drawable.x, drawable.y);
        }
        return true;
    case SDL_FINGERUP:
        // SDL gives finger positions as fractions of the window: x 0.5 in a window 540 wide
        // becomes 270 units before the bridge turns it into pixels.
        AdvertOverlay::press(houseAds, bridge.toPixel(event.tfinger.x * window.x, event.tfinger.y * window.y),
                             drawable.x, drawable.y);
        return true;
    case SDL_KEYDOWN:
        // Skipping is tried only when close() returns false, and key repeats are ignored so a held
        // Escape acts once.
        if (event.key.keysym.sym == SDLK_ESCAPE && event.key.repeat == 0 && !houseAds.close()) {
            houseAds.skip();
        }
        return true;
    // Taken without any action, so the caller can keep them from the game under the advert.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
        return true;
    default:
        return false;
    }
}

} // namespace orbit::client
