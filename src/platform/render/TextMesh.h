#pragma once
/// Text drawn in the 3D world as a flat block in the object's XY plane, read from its -Z side (the
/// score that floats in the run). A line is characterSize x fontSize / 10 metres tall before the
/// object's scale (fontSize 0 counts as 13); the anchor says which point of the block sits on the
/// object's position.

#include "platform/Color.h"
#include "platform/render/TextAnchor.h"
#include "platform/scene/Reflection.h"

#include <string>
#include <string_view>

namespace orbit {

class TextMesh : public Behaviour {
public:
    std::string text;                          ///< the text; '\n' starts a new line
    float characterSize = 1.0f;                ///< scale of each character
    int fontSize = 0;                          ///< font size in points; 0: the default of 13
    Color color = Color::White();              ///< text colour
    TextAnchor anchor = TextAnchor::UpperLeft; ///< the point of the block at the object's position

    /// Joins the draw lists.
    void OnEnable() override;
    /// Leaves the draw lists.
    void OnDisable() override;

    static void Describe(TypeBuilder<TextMesh>& type);
};

} // namespace orbit
