/*
 * Resolves rectangles by recursion: uiLayoutOf climbs to the scene root, then applies
 * uiChildLayout to each object on the way back down, so a parent's layout is ready before its
 * child needs it. The rectangle functions go through it with the current screen size and differ
 * only in whether the canvas scale is multiplied in. Nothing is cached, so each call walks the
 * ancestors again.
 */
#include "platform/ui/UiRect.h"

#include "platform/input/ScreenSize.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"

namespace orbit {
namespace {

// Checks removed() as well as enabled(), because a removed canvas can still be met in the
// component list. Whether the object is active plays no part here.
Canvas* enabledCanvasOn(const GameObject& object) {
    for (const auto& component : object.components()) {
        auto* canvas = component->as<Canvas>();
        if (canvas != nullptr && canvas->enabled() && !canvas->removed()) {
            return canvas;
        }
    }
    return nullptr;
}

Vector2 currentScreen(const GameObject& object) {
    return ScreenSize::pixelsOf(object.engine());
}

} // namespace

UiLayout uiChildLayout(const UiLayout& parent, const GameObject& child, Vector2 screenSize) {
    if (const Canvas* canvas = enabledCanvasOn(child)) {
        // A canvas discards the parent layout and any UiRect on its own object. With a 1920x1080
        // screen and a scale of 2 its rectangle is 960x540 units, which UiLayout::screenRect
        // multiplies back to the full screen.
        const float scale = Canvas::scaleFactorFor(screenSize, canvas->referenceResolution, canvas->scaleMode,
                                                   canvas->matchWidthOrHeight);
        return {{0.0f, 0.0f, screenSize.x / scale, screenSize.y / scale}, scale};
    }
    const UiRect* own = child.getComponent<UiRect>();
    // Returning here also means that the local scale of an object without a UiRect has no effect
    // on layout.
    if (own == nullptr) {
        return parent;
    }
    const Rect& p = parent.rect;
    const Vector2 anchorLow{p.x + own->anchorMin.x * p.width, p.y + own->anchorMin.y * p.height};
    const Vector2 anchorHigh{p.x + own->anchorMax.x * p.width, p.y + own->anchorMax.y * p.height};
    // The object's local scale (x, y) scales its rectangle about the pivot, and with it everything laid
    // out inside (a star that grows, a blink).
    const Vector3 scale = child.transform().localScale();
    // In an 800x600 parent at the origin, default anchors, pivot and sizeDelta with a local scale
    // of 2 give a size of 200x200, a pivot point of (400, 300) and a corner of (300, 200).
    const Vector2 size = Vector2::Scale(anchorHigh - anchorLow + own->sizeDelta, {scale.x, scale.y});
    // Uses the unscaled anchor span, so changing the local scale leaves the pivot point where it
    // is.
    const Vector2 pivotPoint =
        anchorLow + Vector2::Scale(anchorHigh - anchorLow, own->pivot) + own->anchoredPosition;
    const Vector2 corner = pivotPoint - Vector2::Scale(size, own->pivot);
    return {{corner.x, corner.y, size.x, size.y}, parent.scale};
}

UiLayout uiLayoutOf(const GameObject& object, Vector2 screenSize) {
    const Transform* parent = object.transform().parent();
    // Outside every canvas the screen itself is the parent rectangle, at one pixel per unit.
    const UiLayout outer = parent != nullptr ? uiLayoutOf(parent->gameObject(), screenSize)
                                             : UiLayout{{0.0f, 0.0f, screenSize.x, screenSize.y}, 1.0f};
    return uiChildLayout(outer, object, screenSize);
}

Rect uiScreenRect(const GameObject& object) {
    return uiLayoutOf(object, currentScreen(object)).screenRect();
}

Rect uiCanvasRect(const GameObject& object) {
    return uiLayoutOf(object, currentScreen(object)).rect;
}

Canvas* uiCanvasOf(const GameObject& object) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (Canvas* canvas = enabledCanvasOn(t->gameObject())) {
            return canvas;
        }
    }
    return nullptr;
}

Rect UiRect::rectInCanvas() const {
    return uiCanvasRect(gameObject());
}

Rect UiRect::screenRect() const {
    return uiScreenRect(gameObject());
}

void UiRect::Describe(TypeBuilder<UiRect>& type) {
    type.field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("anchoredPosition", &UiRect::anchoredPosition)
        .field("sizeDelta", &UiRect::sizeDelta);
}

ORBIT_REGISTER_COMPONENT(UiRect);

} // namespace orbit
