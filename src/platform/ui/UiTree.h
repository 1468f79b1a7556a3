#pragma once
/// The on-screen interface as the renderer draws it and the pointer meets it. Canvases stack by
/// sortingOrder (higher on top; at equal order the later one in the hierarchy is on top). Within a canvas,
/// elements draw in hierarchy order: an object's elements in component order, then its children in order,
/// so later siblings are on top of earlier ones. Only enabled elements on active objects take part; an
/// enabled Canvas below another starts a stack of its own and is left out of its parent's walk. An enabled
/// ScrollView clips everything below its object to its rectangle: drawn cut to it, and hit only inside it.

#include "platform/Vector2.h"
#include "platform/ui/Rect.h"

#include <optional>
#include <vector>

namespace orbit {

class Canvas;
class UiElement;

/// One element to draw, with where it goes.
struct UiDrawItem {
    UiElement* element = nullptr; ///< valid until the scene changes
    Rect screenRect;              ///< screen pixels, origin bottom-left
    std::optional<Rect> clip;     ///< screen pixels the element is cut to, when a scroll view holds it
};

/// Room that the draw list and its ordering reuse from one call to the next, so that a press or a hover
/// test made every frame allocates nothing once it has seen the scene's canvases.
struct UiDrawScratch {
    std::vector<Canvas*> canvases;       ///< the canvases in draw order
    std::vector<std::vector<int>> paths; ///< each canvas's place in the hierarchy, for the ordering
    std::vector<UiDrawItem> items;       ///< the draw list
};

/// The canvases from the bottom of the stack to the top.
std::vector<Canvas*> canvasesInDrawOrder(std::vector<Canvas*> canvases);
/// Every element taking part below the given enabled canvases, from the bottom to the top, laid out for a
/// screen size in pixels.
std::vector<UiDrawItem> uiDrawList(const std::vector<Canvas*>& canvases, Vector2 screenSize);
/// As uiDrawList, into `scratch.items`.
void uiDrawList(const std::vector<Canvas*>& canvases, Vector2 screenSize, UiDrawScratch& scratch);
/// The topmost raycast-target element whose screen rectangle contains the pixel, or nullptr.
UiElement* uiElementAt(const std::vector<Canvas*>& canvases, Vector2 screenSize, Vector2 pixel);
/// As uiElementAt, building its draw list in `scratch`.
UiElement* uiElementAt(const std::vector<Canvas*>& canvases, Vector2 screenSize, Vector2 pixel,
                       UiDrawScratch& scratch);

} // namespace orbit
