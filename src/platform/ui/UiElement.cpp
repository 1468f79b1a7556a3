/*
 * Resolves the element's rectangle afresh from its object's layout on every call.
 */
#include "platform/ui/UiElement.h"

#include "platform/ui/UiRect.h"

namespace orbit {

Rect UiElement::screenRect() const {
    return uiScreenRect(gameObject());
}

} // namespace orbit
