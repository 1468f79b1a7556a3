/*
 * Works out how many screen pixels one reference pixel covers, and keeps the canvas listed with
 * UiState while it is enabled. The scale is computed afresh on every call from the current screen
 * size, so nothing needs refreshing after a resize. The arithmetic sits in a static function that
 * needs no engine.
 */
#include "platform/ui/Canvas.h"

#include "platform/input/ScreenSize.h"
#include "platform/scene/Engine.h"
#include "platform/scene/NamedEnumCodec.h"
#include "platform/ui/UiState.h"

#include <algorithm>
#include <cmath>

namespace orbit {

const CustomCodec& FieldCodec<CanvasScaleMode>::codec() {
    return namedEnumCodec<CanvasScaleMode>();
}

float Canvas::scaleFactor() const {
    return scaleFactorFor(screenSize(), referenceResolution, scaleMode, matchWidthOrHeight);
}

float Canvas::scaleFactorFor(Vector2 screenSize, Vector2 referenceResolution, CanvasScaleMode mode,
                             float matchWidthOrHeight) {
    // Written as negated comparisons so NaN sizes fall back too.
    if (!(screenSize.x > 0.0f && screenSize.y > 0.0f && referenceResolution.x > 0.0f &&
          referenceResolution.y > 0.0f)) {
        // Guards the divisions and logarithms below, which need positive sizes.
        return 1.0f;
    }
    const float widthRatio = screenSize.x / referenceResolution.x;
    const float heightRatio = screenSize.y / referenceResolution.y;
    if (mode == CanvasScaleMode::Expand) {
        return std::min(widthRatio, heightRatio);
    }
    // A NaN match counts as 0, which means width alone.
    const float match = std::isnan(matchWidthOrHeight) ? 0.0f : Mathf::Clamp01(matchWidthOrHeight);
    // With ratios 2 and 0.5 the logarithms are 1 and -1; match 0.25 blends them to 0.5, giving a
    // scale of about 1.41.
    return std::exp2(Mathf::LerpUnclamped(std::log2(widthRatio), std::log2(heightRatio), match));
}

Vector2 Canvas::screenSize() const {
    return ScreenSize::pixelsOf(engine());
}

void Canvas::OnEnable() {
    // Without a UiState system the canvas is simply not listed.
    if (UiState* ui = UiState::of(engine())) {
        ui->addCanvas(*this);
    }
}

void Canvas::OnDisable() {
    if (UiState* ui = UiState::of(engine())) {
        ui->removeCanvas(*this);
    }
}

void Canvas::Describe(TypeBuilder<Canvas>& type) {
    type.field("referenceResolution", &Canvas::referenceResolution)
        .field("scaleMode", &Canvas::scaleMode)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortingOrder", &Canvas::sortingOrder);
}

ORBIT_REGISTER_COMPONENT(Canvas);

} // namespace orbit
