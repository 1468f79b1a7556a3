#include "platform/ui/ScrollView.h"

#include "platform/Mathf.h"
#include "platform/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace orbit {
namespace {

/// How far content dragged `excess` beyond an end shows there: it gives ever less, never more than `view`.
float rubberBand(float excess, float view) {
    if (view <= 0.0f) {
        return 0.0f;
    }
    const float stretched = (1.0f - 1.0f / (std::abs(excess) * 0.55f / view + 1.0f)) * view;
    return std::copysign(stretched, excess);
}

/// The inverse of rubberBand: how far the pointer must go beyond an end to show `shown` there.
float unRubberBand(float shown, float view) {
    if (view <= 0.0f) {
        return 0.0f;
    }
    const float fraction = std::min(std::abs(shown) / view, 0.999f);
    return std::copysign((1.0f / (1.0f - fraction) - 1.0f) * view / 0.55f, shown);
}

/// A critically damped spring towards `target` that arrives in about `smoothTime`.
float springTowards(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    return target + (change + temp) * decay;
}

} // namespace

float ScrollView::scale() const {
    const Canvas* canvas = uiCanvasOf(gameObject());
    return canvas != nullptr ? canvas->scaleFactor() : 1.0f;
}

Rect ScrollView::clipRect() const {
    return uiScreenRect(gameObject());
}

float ScrollView::maxScrollOffset() const {
    const GameObject* moved = content.get();
    if (moved == nullptr) {
        return 0.0f;
    }
    return std::max(0.0f, uiCanvasRect(*moved).height - uiCanvasRect(gameObject()).height);
}

void ScrollView::setScrollOffset(float offset) {
    offset_ = std::clamp(std::isfinite(offset) ? offset : 0.0f, 0.0f, maxScrollOffset());
    velocity_ = 0.0f;
    applyOffset();
}

void ScrollView::applyOffset() {
    if (GameObject* moved = content.get()) {
        if (auto* rect = moved->getComponent<UiRect>()) {
            rect->anchoredPosition.y = offset_;
        }
    }
}

void ScrollView::pointerDown(Vector2 pixel) {
    pressed_ = true;
    dragging_ = false;
    pressPixel_ = pixel;
    velocity_ = 0.0f;
}

bool ScrollView::pointerHeldAt(Vector2 pixel) {
    if (!pressed_ || content.get() == nullptr) {
        return false;
    }
    const float perPixel = 1.0f / scale();
    const float view = uiCanvasRect(gameObject()).height;
    const float top = maxScrollOffset();
    if (!dragging_) {
        if (std::abs(pixel.y - pressPixel_.y) * perPixel < dragThreshold) {
            return false;
        }
        dragging_ = true;
        dragStartY_ = pixel.y;
        // Picks up content still stretched beyond an end, so taking hold of it never makes it jump.
        dragStartOffset_ = offset_ < 0.0f  ? unRubberBand(offset_, view)
                           : offset_ > top ? top + unRubberBand(offset_ - top, view)
                                           : offset_;
        lastOffset_ = offset_;
    }
    // Pointer up (y grows upwards) moves the content up, towards its bottom end.
    const float unstretched = dragStartOffset_ + (pixel.y - dragStartY_) * perPixel;
    if (unstretched < 0.0f) {
        offset_ = rubberBand(unstretched, view);
    } else if (unstretched > top) {
        offset_ = top + rubberBand(unstretched - top, view);
    } else {
        offset_ = unstretched;
    }
    const float dt = engine().time().unscaledDeltaTime();
    if (dt > 0.0f) {
        // Smoothed over a few frames, so the speed at release is the drag's, not its last frame's jitter.
        velocity_ = Mathf::Lerp(velocity_, (offset_ - lastOffset_) / dt, std::min(1.0f, dt * 20.0f));
    }
    lastOffset_ = offset_;
    applyOffset();
    return true;
}

void ScrollView::pointerUp() {
    pressed_ = false;
    dragging_ = false;
}

void ScrollView::wheel(float notches) {
    if (!std::isfinite(notches)) {
        return;
    }
    setScrollOffset(offset_ - notches * scrollSensitivity);
}

void ScrollView::Update() {
    if (dragging_ || content.get() == nullptr) {
        return;
    }
    const float dt = engine().time().unscaledDeltaTime();
    if (dt <= 0.0f) {
        return;
    }
    const float top = maxScrollOffset();
    if (offset_ < 0.0f || offset_ > top) {
        const float end = offset_ < 0.0f ? 0.0f : top;
        offset_ = springTowards(offset_, end, velocity_, elasticity, dt);
        if (std::abs(offset_ - end) < 0.5f && std::abs(velocity_) < 1.0f) {
            offset_ = end;
            velocity_ = 0.0f;
        }
    } else if (velocity_ != 0.0f) {
        velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
        if (std::abs(velocity_) < 1.0f) {
            velocity_ = 0.0f;
        }
        offset_ += velocity_ * dt;
    }
    applyOffset();
}

void ScrollView::OnDisable() {
    // A list closed mid-drag opens again at rest.
    pressed_ = false;
    dragging_ = false;
    velocity_ = 0.0f;
}

void ScrollView::Describe(TypeBuilder<ScrollView>& type) {
    type.field("content", &ScrollView::content)
        .field("dragThreshold", &ScrollView::dragThreshold)
        .field("elasticity", &ScrollView::elasticity)
        .field("decelerationRate", &ScrollView::decelerationRate)
        .field("scrollSensitivity", &ScrollView::scrollSensitivity)
        .field("scrollOffset", &ScrollView::offset_)
        .field("velocity", &ScrollView::velocity_);
}

ORBIT_REGISTER_COMPONENT(ScrollView);

} // namespace orbit
