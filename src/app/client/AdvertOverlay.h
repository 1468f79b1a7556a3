#pragma once
/// The house advert drawn over the whole game: a dark backdrop, the rocket or planet turning in a glow,
/// its name and a line about it, a hint that a press visits the game's page, an "AD" mark (and a test
/// mark when the game asked for test adverts), the countdown in the top right corner that turns into a
/// close button when it has run out, and a skip button while it runs. Presses go to the advert, never to
/// the game beneath it.

#include "app/client/AdvertLayout.h"
#include "app/client/SpriteTextures.h"
#include "app/client/TextTextures.h"
#include "app/client/TexturedBatch.h"

#include <string_view>

namespace orbit {
class Engine;
class HouseAdsClient;
struct ShownHouseAdvert;
} // namespace orbit

namespace orbit::client {

class AdvertOverlay {
public:
    AdvertOverlay(TextTextures& text, SpriteTextures& sprites, GLuint whiteTexture)
        : text_(text), sprites_(sprites), white_(whiteTexture) {}

    /// Adds the advert on top of what `batch` holds, for a screen of `width` x `height` pixels; `engine`
    /// lends the item's meshes, `seconds` of real time turn the item.
    void build(const ShownHouseAdvert& advert, Engine& engine, float width, float height, double seconds,
               TexturedBatch& batch);

    /// A press at `point` (pixels, y up) on the advert `client` has up: visit, skip or close.
    static void press(HouseAdsClient& client, Vector2 point, float width, float height);

private:
    void addRect(const Rect& rect, Color color, std::string_view sprite, TexturedBatch& batch);
    void addText(std::string_view text, Vector2 centre, float pixelSize, FontFace face, Color color,
                 TexturedBatch& batch);

    TextTextures& text_;
    SpriteTextures& sprites_;
    GLuint white_;
};

} // namespace orbit::client
