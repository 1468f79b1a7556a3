#pragma once
/// The root of an on-screen interface. Everything below a Canvas object is laid out in reference pixels
/// (UiRect) and drawn over the 3D view; the canvas itself covers the whole screen. The canvas scales its
/// reference pixels to screen pixels:
///  - Expand (default): by the smaller of screen/reference width and screen/reference height, so the whole
///    reference area always fits on screen (1080x1920 on a 1080x2340 phone keeps scale 1; on a 1280x720
///    window the scale is 0.375 and the canvas is 3413x1920 reference pixels wide).
///  - MatchWidthOrHeight: blends the width ratio (match 0) and the height ratio (match 1) logarithmically,
///    so 0.5 on a screen twice as wide and half as tall as the reference gives scale 1.
/// Canvases with a higher sortingOrder draw (and catch the pointer) above lower ones; at equal order the
/// later canvas in the hierarchy is on top. A Canvas below another Canvas starts a layout of its own.

#include "platform/scene/NamedEnum.h"
#include "platform/scene/Reflection.h"

namespace orbit {

/// How a canvas turns reference pixels into screen pixels.
enum class CanvasScaleMode { Expand, MatchWidthOrHeight };

template <> struct NamedEnum<CanvasScaleMode> {
    static constexpr std::string_view typeName = "canvas scale mode";
    static constexpr std::array<std::pair<CanvasScaleMode, std::string_view>, 2> names{{
        {CanvasScaleMode::Expand, "Expand"},
        {CanvasScaleMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
    }};
};
template <> struct FieldCodec<CanvasScaleMode> { static const CustomCodec& codec(); };

class Canvas : public Behaviour {
public:
    Vector2 referenceResolution{1080.0f, 1920.0f};       ///< the screen size the layout was made for, pixels
    CanvasScaleMode scaleMode = CanvasScaleMode::Expand; ///< see the header comment
    float matchWidthOrHeight = 0.0f;                     ///< MatchWidthOrHeight only: 0 width, 1 height
    int sortingOrder = 0;                                ///< higher draws on top

    /// Screen pixels per reference pixel for the engine's current screen size.
    float scaleFactor() const;
    /// Screen pixels per reference pixel for a screen size in pixels. Sizes that are not positive give 1.
    static float scaleFactorFor(Vector2 screenSize, Vector2 referenceResolution, CanvasScaleMode mode,
                                float matchWidthOrHeight);
    /// The current screen size in pixels (the ScreenSize system's, or the 1080x1920 default without one).
    Vector2 screenSize() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Canvas>& type);
};

} // namespace orbit
