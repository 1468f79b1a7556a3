#pragma once
/// Where an on-screen element sits, relative to its parent's rectangle, in the reference pixels of its
/// Canvas. The anchors are fractions (0..1) of the parent rectangle; with both anchors equal the element has
/// the fixed size `sizeDelta`, with anchors apart it stretches and `sizeDelta` is added to the stretched
/// size. `anchoredPosition` moves the pivot away from the point the anchors give it, and the pivot (0..1 of
/// the element's own size) is the point the element is placed by. Parent rectangles come from the parent
/// objects' UiRects up to the Canvas, whose rectangle is the whole screen; an object with no UiRect fills
/// its parent's rectangle. Of the object's Transform only the local scale takes part: its x and y scale the
/// rectangle about the pivot (what lies inside follows), so elements can grow, shrink and pulse.

#include "platform/scene/Reflection.h"
#include "platform/ui/Rect.h"

namespace orbit {

class Canvas;

class UiRect : public Behaviour {
public:
    Vector2 anchorMin{0.5f, 0.5f};     ///< lower-left anchor, fraction of the parent rectangle
    Vector2 anchorMax{0.5f, 0.5f};     ///< upper-right anchor, fraction of the parent rectangle
    Vector2 pivot{0.5f, 0.5f};         ///< fraction of the own size that sits at the anchored position
    Vector2 anchoredPosition;          ///< pivot offset from its anchor point, reference pixels
    Vector2 sizeDelta{100.0f, 100.0f}; ///< size added to the anchors' span, reference pixels

    /// This element's rectangle in its Canvas's reference pixels (origin bottom-left of the canvas).
    Rect rectInCanvas() const;
    /// This element's rectangle in screen pixels for the current screen size.
    Rect screenRect() const;

    static void Describe(TypeBuilder<UiRect>& type);
};

/// A resolved rectangle: where an object sits in its canvas, and the canvas's scale.
struct UiLayout {
    Rect rect;          ///< in the canvas's reference pixels
    float scale = 1.0f; ///< screen pixels per reference pixel
    /// The rectangle in screen pixels.
    Rect screenRect() const {
        return {rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};
    }
};

/// The layout of an object, resolved up through its parents, for a screen size in pixels.
UiLayout uiLayoutOf(const GameObject& object, Vector2 screenSize);
/// The layout of `child` from its parent's, without walking up again (for walks down the tree); a child
/// with an enabled Canvas fills the screen.
UiLayout uiChildLayout(const UiLayout& parent, const GameObject& child, Vector2 screenSize);

/// The rectangle of any object below a Canvas in screen pixels (an object with no UiRect fills its parent;
/// an object under no Canvas is laid out against the screen at scale 1).
Rect uiScreenRect(const GameObject& object);
/// The same rectangle in the reference pixels of the object's Canvas.
Rect uiCanvasRect(const GameObject& object);
/// The nearest enabled Canvas on the object or its ancestors, or nullptr.
Canvas* uiCanvasOf(const GameObject& object);

} // namespace orbit
