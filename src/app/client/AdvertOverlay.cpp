/*
 * Turns a shown advert into textured triangles at the end of one batch, and a press into a call on
 * the ads client. Drawing goes from back to front: backdrop, glow, item, texts, then the corner
 * controls, so moving a call changes what is appended over what. Each helper notes the vertex
 * count, appends its vertices and registers them with the batch from that index. Drawing and
 * pressing both derive the layout from the size they are given, so they agree only when the caller
 * passes the same size to both.
 */
#include "app/client/AdvertOverlay.h"

#include "app/client/ItemSilhouette.h"
#include "app/client/UiGeometry.h"
#include "platform/render/MeshLibrary.h"
#include "platform/scene/Engine.h"
#include "services/HouseAdsClient.h"

#include <cmath>
#include <string>

namespace orbit::client {
namespace {

const Color kBackdrop{0.03f, 0.04f, 0.12f, 1.0f};
const Color kPanel{0.1f, 0.12f, 0.26f, 0.95f};
const Color kMuted{0.7f, 0.78f, 1.0f, 1.0f};
const Color kTestMark{1.0f, 0.85f, 0.25f, 1.0f};
/// Degrees per second the item turns.
constexpr double kTurnRate = 40;

// The mesh name picks the pose: "Sphere" stays upright and may gain a flattened, tilted ring in
// its own colour, and any other name gets the rocket's turn.
std::vector<SilhouettePart> partsOf(const HouseAdvert& advert, MeshLibrary& meshes) {
    std::vector<SilhouettePart> parts;
    const std::shared_ptr<Mesh> body = meshes.find(advert.mesh);
    if (advert.mesh == "Sphere") {
        parts.push_back({body.get(), {1, 1, 1}, Quaternion(), advert.color});
        if (advert.ringed) {
            const std::shared_ptr<Mesh> ring = meshes.find("Torus");
            parts.push_back({ring.get(), {1.7f, 0.1f, 1.7f}, Quaternion::Euler(-16, 0, 8), advert.color});
        }
    } else {
        // Rockets are modelled nose forward; the advert stands them nose up.
        parts.push_back({body.get(), {1, 1, 1}, Quaternion::Euler(-90, 0, 0), advert.color});
    }
    return parts;
}

} // namespace

// An empty sprite name, or a sprite lookup that returns 0, leaves the white texture in place, so
// the rectangle still appears as a plain block of `color`.
void AdvertOverlay::addRect(const Rect& rect, Color color, std::string_view sprite, TexturedBatch& batch) {
    GLuint texture = white_;
    if (!sprite.empty()) {
        if (const GLuint picture = sprites_.get(sprite, static_cast<int>(std::lround(rect.width)),
                                                static_cast<int>(std::lround(rect.height)));
            picture != 0) {
            texture = picture;
        }
    }
    std::vector<TexturedVertex>& vertices = batch.vertices();
    const std::size_t first = vertices.size();
    appendQuad(vertices, rect, color);
    batch.addAppended(texture, first);
}

void AdvertOverlay::addText(std::string_view text, Vector2 centre, float pixelSize, FontFace face,
                            Color color, TexturedBatch& batch) {
    // Rounding could bring a tiny size down to 0, so at least one pixel is asked for. A null line
    // adds nothing to the batch.
    const LineTexture* line = text_.line(face, std::max(1, static_cast<int>(std::lround(pixelSize))), text);
    if (line == nullptr) {
        return;
    }
    const auto w = static_cast<float>(line->width);
    const auto h = static_cast<float>(line->height);
    std::vector<TexturedVertex>& vertices = batch.vertices();
    const std::size_t first = vertices.size();
    // The quad takes the line texture's own size and starts on a whole pixel, so texels meet
    // pixels and the letters stay sharp: a 101-pixel line centred on 270 would start at 219.5 and
    // is moved to 220.
    appendQuad(vertices, Rect{std::round(centre.x - w / 2), std::round(centre.y - h / 2), w, h}, color);
    batch.addAppended(line->texture.get(), first);
}

void AdvertOverlay::build(const ShownHouseAdvert& shown, Engine& engine, float width, float height,
                          double seconds, TexturedBatch& batch) {
    const AdvertLayout layout = layoutAdvert(width, height);
    const float u = layout.unit;
    const HouseAdvert& advert = shown.advert;
    addRect(layout.screen, kBackdrop, "", batch);

    const Rect& item = layout.item;
    const float glow = item.width * 1.1f;
    addRect(Rect{item.center().x - glow / 2, item.center().y - glow / 2, glow, glow},
            Color(advert.color.r, advert.color.g, advert.color.b, 0.22f), "Circle", batch);
    // The remainder is taken in double before narrowing to float, so the turn stays smooth however
    // large `seconds` grows. At 40 degrees a second a turn takes nine seconds; after ten the angle
    // is 40.
    const float spin = static_cast<float>(std::fmod(seconds * kTurnRate, 360.0));
    const Quaternion turn = Quaternion::Euler(12, 0, 0) * Quaternion::AngleAxis(spin, Vector3(0, 1, 0));
    std::vector<TexturedVertex> triangles =
        silhouetteTriangles(partsOf(advert, MeshLibrary::of(engine)), turn, item);
    // The item goes into the batch the way a quad does, but an empty list is not registered.
    if (!triangles.empty()) {
        std::vector<TexturedVertex>& vertices = batch.vertices();
        const std::size_t first = vertices.size();
        vertices.insert(vertices.end(), triangles.begin(), triangles.end());
        batch.addAppended(white_, first);
    }

    addText(advert.title, layout.title, 64 * u, FontFace::Bold, Color::White(), batch);
    addText(advert.tagline, layout.tagline, 26 * u, FontFace::Regular, kMuted, batch);
    addText("TAP TO VISIT ORBITSLING", layout.hint, 22 * u, FontFace::Regular, kMuted, batch);
    addText("AD", layout.adTag, 26 * u, FontFace::Bold, kMuted, batch);
    if (shown.testMode) {
        addText("TEST ADVERT", layout.testTag, 26 * u, FontFace::Bold, kTestMark, batch);
    }

    addRect(layout.countdown, kPanel, "Circle", batch);
    if (shown.secondsLeft > 0) {
        // Rounding up shows 4.2 seconds as 5 and 0.3 as 1, so the number never reads 0 before the
        // cross replaces it.
        const std::string left = std::to_string(static_cast<int>(std::ceil(shown.secondsLeft)));
        addText(left, layout.countdown.center(), 34 * u, FontFace::Bold, Color::White(), batch);
        addRect(layout.skip, kPanel, "UISprite", batch);
        addText("SKIP", layout.skip.center(), 30 * u, FontFace::Bold, Color::White(), batch);
    } else {
        const Rect& c = layout.countdown;
        // Insetting 30% on each side leaves the cross 40% of the circle's width: 30.4 pixels of
        // 76.
        const float inset = c.width * 0.3f;
        addRect(Rect{c.x + inset, c.y + inset, c.width - 2 * inset, c.height - 2 * inset}, Color::White(),
                "Cross", batch);
    }
}

void AdvertOverlay::press(HouseAdsClient& client, Vector2 point, float width, float height) {
    // This check also guards the dereference of showing() below.
    if (!client.showing()) {
        return;
    }
    // The test is the exact opposite of the one in build, so the button that answers is the one
    // drawn for the same secondsLeft.
    switch (advertPressAt(layoutAdvert(width, height), point, client.showing()->secondsLeft <= 0)) {
    case AdvertPress::Visit:
        client.press();
        break;
    case AdvertPress::Skip:
        client.skip();
        break;
    case AdvertPress::Close:
        client.close();
        break;
    }
}

} // namespace orbit::client
