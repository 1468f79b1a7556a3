#pragma once
/// The on-screen interface as triangles: every element of the interface's draw list, bottom to top. Images
/// draw their picture (or a plain rectangle), tinted by their control's state, cut by their fill amount.
/// Texts draw in DejaVu Sans at their font size times their canvas's scale, aligned in their rectangle. A
/// focused input field gets a blinking caret after its text, above everything else. Elements in a scroll view
/// are cut to its viewport. Buttons and input fields
/// draw nothing themselves: the Image on their object is their look.

#include "app/client/SpriteTextures.h"
#include "app/client/TextTextures.h"
#include "app/client/TexturedBatch.h"
#include "platform/ui/Rect.h"

namespace orbit {
class UiState;
class Image;
class InputField;
class Text;
} // namespace orbit

namespace orbit::client {

class UiRenderer {
public:
    UiRenderer(TextTextures& text, SpriteTextures& sprites, GLuint whiteTexture)
        : text_(text), sprites_(sprites), white_(whiteTexture) {}

    /// Fills `batch` with this frame's interface; `seconds` times the caret's blink.
    void build(const UiState& ui, double seconds, TexturedBatch& batch);

private:
    void addImage(const Image& image, const Rect& rect, TexturedBatch& batch);
    void addText(const Text& text, const Rect& rect, TexturedBatch& batch);
    void addCaret(const InputField& field, TexturedBatch& batch);

    TextTextures& text_;
    SpriteTextures& sprites_;
    GLuint white_;
};

} // namespace orbit::client
