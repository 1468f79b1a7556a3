/*
 * Walks the interface's draw list and turns images and texts into runs of a TexturedBatch, keeping
 * the list's order. Each element appends its vertices straight to the batch and then registers
 * them with the texture they need. Text is measured and rasterised with the same face and pixel
 * size, so layout and picture agree. The batch holds bare texture names, so the cached line
 * textures must stay alive until it has been drawn.
 */
#include "app/client/UiRenderer.h"

#include "app/client/TextLayout.h"
#include "app/client/UiGeometry.h"
#include "app/client/UiLooks.h"
#include "platform/SaturatingCast.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiState.h"

#include <algorithm>
#include <cmath>

namespace orbit::client {
namespace {

float canvasScale(const GameObject& object) {
    const Canvas* canvas = uiCanvasOf(object);
    return canvas != nullptr ? canvas->scaleFactor() : 1.0f;
}

/// A Text's size in screen pixels.
int pixelSize(const Text& text) {
    // Font size 24 on a canvas scaled by 1.5 gives 36 pixels. The floor of 1 keeps tiny scales
    // from asking for a font of size 0.
    return std::max(1, SaturatingCast<int>(
                           std::round(static_cast<float>(text.fontSize) * canvasScale(text.gameObject()))));
}

TextBlock layoutOf(const Text& text, const Rect& rect, Fonts& fonts, std::string_view content) {
    const FontFace face = faceFor(text);
    const int size = pixelSize(text);
    const auto height = static_cast<float>(fonts.lineHeight(face, size));
    // Line spacing stretches the step between lines, not the line height: a skip of 30 with
    // spacing 1.2 advances 36.
    const float advance = static_cast<float>(fonts.lineSkip(face, size)) * text.lineSpacing;
    return layoutText(content, rect, text.alignment, height, advance, [&](std::string_view line) {
        return static_cast<float>(fonts.width(face, size, line));
    });
}

} // namespace

void UiRenderer::build(const UiState& ui, double seconds, TexturedBatch& batch) {
    batch.clear();
    for (const UiDrawItem& item : ui.drawList()) {
        batch.setClip(item.clip);
        if (const auto* image = dynamic_cast<const Image*>(item.element)) {
            addImage(*image, item.screenRect, batch);
        } else if (const auto* text = dynamic_cast<const Text*>(item.element)) {
            addText(*text, item.screenRect, batch);
        }
    }
    // The last element's clip would otherwise cut the caret too. The caret comes last so that it
    // lies on top.
    batch.setClip(std::nullopt);
    if (const InputField* field = ui.focusedField(); field != nullptr && caretVisible(seconds)) {
        addCaret(*field, batch);
    }
}

void UiRenderer::addImage(const Image& image, const Rect& rect, TexturedBatch& batch) {
    const Color color = tintFor(image.color, controlLookOf(image));
    if (color.a <= 0.0f) {
        return;
    }
    GLuint texture = white_;
    if (!image.sprite.empty()) {
        const int w = SaturatingCast<int>(std::round(rect.width));
        const int h = SaturatingCast<int>(std::round(rect.height));
        // The rounded on-screen size goes along with the sprite's name. When no texture comes back
        // (0), the image falls back to a plain tinted rectangle on the white texture.
        if (const GLuint picture = sprites_.get(image.sprite.name(), w, h); picture != 0) {
            texture = picture;
        }
    }
    std::vector<TexturedVertex>& vertices = batch.vertices();
    // Remembers where this image's vertices begin. If the fill shows nothing, no vertices follow
    // and addAppended() records no run.
    const std::size_t first = vertices.size();
    appendImage(vertices, rect, image.fillMethod, image.fillAmount(), color);
    batch.addAppended(texture, first);
}

void UiRenderer::addText(const Text& text, const Rect& rect, TexturedBatch& batch) {
    if (text.text.empty() || text.color.a <= 0.0f) {
        return;
    }
    const FontFace face = faceFor(text);
    const int size = pixelSize(text);
    // Shortening comes before layout, so the alignment works on the text that is really drawn. The
    // width function must use the same face and size as the layout.
    const std::string fitted =
        text.ellipsis
            ? fitLinesWithEllipsis(text.text, rect.width,
                                   [&](std::string_view line) {
                                       return static_cast<float>(text_.fonts().width(face, size, line));
                                   })
            : text.text;
    for (const PlacedLine& line : layoutOf(text, rect, text_.fonts(), fitted).lines) {
        const LineTexture* texture = text_.line(face, size, line.text);
        if (texture == nullptr) {
            continue;
        }
        std::vector<TexturedVertex>& vertices = batch.vertices();
        const std::size_t first = vertices.size();
        // The quad takes the texture's own size, not the measured line width, so the rendered
        // pixels map one to one.
        appendQuad(
            vertices,
            Rect{line.x, line.y, static_cast<float>(texture->width), static_cast<float>(texture->height)},
            text.color);
        batch.addAppended(texture->texture.get(), first);
    }
}

void UiRenderer::addCaret(const InputField& field, TexturedBatch& batch) {
    const float scale = canvasScale(field.gameObject());
    // Three reference pixels wide, but at least one on screen: a scale of 2 gives 6, a scale of
    // 0.1 rounds to 0 and is raised to 1.
    const float width = std::max(1.0f, std::round(3.0f * scale));
    Rect caret;
    Color color = Color::White();
    if (const Text* shown = field.textComponent.get()) {
        // Lays the text out again as addText() does, though without the ellipsis step, to find
        // where the last line ends. The caret stands one pixel after it.
        const TextBlock block = layoutOf(*shown, shown->screenRect(), text_.fonts(), shown->text);
        const PlacedLine& last = block.lines.back();
        const float height = static_cast<float>(text_.fonts().lineHeight(faceFor(*shown), pixelSize(*shown)));
        caret = Rect{last.x + last.width + 1.0f, last.y, width, height};
        color = shown->color;
    } else {
        const Rect rect = field.screenRect();
        // Without a text component the caret stands near the left edge, centred vertically over
        // 60% of the field's height.
        caret =
            Rect{rect.x + std::round(10.0f * scale), rect.y + rect.height * 0.2f, width, rect.height * 0.6f};
    }
    std::vector<TexturedVertex>& vertices = batch.vertices();
    const std::size_t first = vertices.size();
    // Alpha is forced to 1, so the caret shows even where the text colour is transparent.
    appendQuad(vertices, caret, Color(color.r, color.g, color.b, 1.0f));
    batch.addAppended(white_, first);
}

} // namespace orbit::client
