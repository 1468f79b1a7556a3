#pragma once
/// The base of the on-screen elements the renderer draws and the pointer can hit (Text, Image, Button,
/// InputField). An element takes part only while it is enabled, its object is active and it lies below an
/// enabled Canvas; its rectangle is its object's (see UiRect). Elements that are raycast targets catch the
/// pointer: a press on them never reaches the colliders of the 3D view.

#include "platform/scene/Behaviour.h"
#include "platform/ui/Rect.h"

namespace orbit {

class UiElement : public Behaviour {
public:
    /// Whether the element catches the pointer.
    virtual bool isRaycastTarget() const = 0;
    /// The element's rectangle in screen pixels for the current screen size.
    Rect screenRect() const;
};

} // namespace orbit
