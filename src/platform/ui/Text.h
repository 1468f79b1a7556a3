#pragma once
/// A line or block of text drawn in its object's rectangle (see UiRect), in the game's one font. Lines
/// break at "\n" only; the renderer aligns the block by `alignment`. Text does not catch the pointer unless
/// `raycastTarget` is set, so score and notice texts over the play area never block a grapple press. With
/// `ellipsis` set, a line wider than the rectangle is cut short and ends in "…", so a long name in a column
/// never runs into the column beside it.

#include "platform/render/TextAnchor.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/UiElement.h"

#include <string>

namespace orbit {

class Text : public UiElement {
public:
    std::string text;                             ///< what is shown, UTF-8
    int fontSize = 14;                            ///< glyph height in reference pixels
    Color color = Color::White();                 ///< text colour
    TextAnchor alignment = TextAnchor::UpperLeft; ///< placement inside the rectangle
    float lineSpacing = 1.0f;                     ///< line advance as a multiple of the font's line height
    bool raycastTarget = false;                   ///< catches the pointer when set
    bool ellipsis = false;                        ///< lines too wide for the rectangle end in "…"

    bool isRaycastTarget() const override { return raycastTarget; }

    static void Describe(TypeBuilder<Text>& type);
};

} // namespace orbit
