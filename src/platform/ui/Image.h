#pragma once
/// A rectangle drawn in its object's rectangle (see UiRect): the sprite stretched over it, tinted by
/// `color`, or a plain rectangle of that colour when the sprite is empty. With a fill method the image shows
/// only the part `fillAmount` says: Horizontal from the left edge, Radial360 clockwise from the top. The
/// fill amount always lies within 0..1 (setters and scene files clamp it; NaN reads as 0). Images catch the
/// pointer while `raycastTarget` is set.

#include "platform/scene/NamedEnum.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiElement.h"

#include <cmath>

namespace orbit {

/// Which part of an image its fill amount shows.
enum class FillMethod { None, Horizontal, Radial360 };

template <> struct NamedEnum<FillMethod> {
    static constexpr std::string_view typeName = "fill method";
    static constexpr std::array<std::pair<FillMethod, std::string_view>, 3> names{{
        {FillMethod::None, "None"},
        {FillMethod::Horizontal, "Horizontal"},
        {FillMethod::Radial360, "Radial360"},
    }};
};
template <> struct FieldCodec<FillMethod> { static const CustomCodec& codec(); };

/// A number kept within 0..1: every way of setting it clamps, and NaN becomes 0.
class UnitInterval {
public:
    /// 1, as a new image is full.
    constexpr UnitInterval() = default;
    /// `value` clamped.
    explicit UnitInterval(float value) { set(value); }
    /// The value, within 0..1.
    float get() const { return value_; }
    /// Stores `value` clamped to 0..1; NaN stores 0.
    void set(float value) { value_ = std::isnan(value) ? 0.0f : Mathf::Clamp01(value); }

private:
    float value_ = 1.0f;
};
template <> struct FieldCodec<UnitInterval> { static const CustomCodec& codec(); };

class Image : public UiElement {
public:
    Color color = Color::White();             ///< tint of the sprite, or the rectangle's colour
    Sprite sprite;                            ///< the picture; empty for a plain rectangle
    FillMethod fillMethod = FillMethod::None; ///< how fillAmount cuts the image
    bool raycastTarget = true;                ///< catches the pointer when set

    /// The shown part, 0..1 (1 when never set).
    float fillAmount() const { return fillAmount_.get(); }
    /// Sets the shown part; values outside 0..1 are clamped, NaN becomes 0.
    void setFillAmount(float amount) { fillAmount_.set(amount); }

    bool isRaycastTarget() const override { return raycastTarget; }

    static void Describe(TypeBuilder<Image>& type);

private:
    UnitInterval fillAmount_;
};

} // namespace orbit
