#pragma once
/// A scrolling list: a viewport that shows a window onto a taller content object and clips everything
/// below that content to its own rectangle, for drawing and for the pointer alike.
///
/// The content is a child laid out from the viewport's top edge (UiRect anchors at the top, pivot at the
/// top); the view moves it by setting its anchoredPosition.y to the scroll offset, in reference pixels:
/// 0 shows the content's top, the largest offset (content height - viewport height, never below 0) its
/// bottom.
///
/// Pointer. A press on anything in the viewport (the Input system reports it) arms the view and stops any
/// momentum. Once the pointer has moved `dragThreshold` reference pixels up or down from the press, the
/// press becomes a drag: the content follows the pointer, and the Button pressed at the start is let go
/// without a click. Dragged beyond an end, the content follows ever more reluctantly (the elastic edge).
/// Released, it keeps the speed of the drag and slows by `decelerationRate`; beyond an end it springs
/// back in about `elasticity` seconds. The mouse wheel moves it `scrollSensitivity` reference pixels a
/// notch, within the ends. Motion runs on unscaled time, so the lists scroll while the game is paused.

#include "platform/Vector2.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Rect.h"

namespace orbit {

class ScrollView : public Behaviour {
public:
    Ref<GameObject> content;         ///< the child that moves; with none the view does nothing
    float dragThreshold = 12.0f;     ///< reference pixels a press moves before it becomes a drag
    float elasticity = 0.1f;         ///< seconds the content takes to spring back from beyond an end
    float decelerationRate = 0.135f; ///< share of the speed left after one second of momentum (0..1)
    float scrollSensitivity = 60.0f; ///< reference pixels per wheel notch

    /// The scroll offset, reference pixels (see the header comment); beyond the ends while stretched.
    float scrollOffset() const { return offset_; }
    /// Sets the offset at once, within the ends, and stops any motion.
    void setScrollOffset(float offset);
    /// The largest offset in bounds: content height - viewport height, at least 0.
    float maxScrollOffset() const;
    /// Reference pixels per second the content moves at (positive: towards the content's bottom).
    float velocity() const { return velocity_; }
    /// The current press has become a drag.
    bool dragging() const { return dragging_; }
    /// The viewport's screen rectangle, which clips the content.
    Rect clipRect() const;

    /// The pointer went down over the viewport at a screen pixel.
    void pointerDown(Vector2 pixel);
    /// Where the held pointer is, once a frame while it is down; true once the press is a drag.
    bool pointerHeldAt(Vector2 pixel);
    /// The pointer went up (after a last pointerHeldAt at the release point).
    void pointerUp();
    /// The mouse wheel turned by `notches` (positive: away from the user, towards the content's top).
    void wheel(float notches);

    void Update() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<ScrollView>& type);

private:
    /// Screen pixels per reference pixel.
    float scale() const;
    void applyOffset();

    float offset_ = 0.0f;
    float velocity_ = 0.0f;
    bool pressed_ = false;
    bool dragging_ = false;
    Vector2 pressPixel_;
    float dragStartOffset_ = 0.0f; ///< the unstretched offset the drag began at
    float dragStartY_ = 0.0f;      ///< the pointer's y, screen pixels, where the drag began
    float lastOffset_ = 0.0f;      ///< offset at the previous drag sample
};

} // namespace orbit
