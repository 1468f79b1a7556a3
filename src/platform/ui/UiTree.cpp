/*
 * Flattens the canvases into one list of elements from bottom to top, which serves both drawing
 * and hit testing, so the two agree on what is in front. uiDrawList sorts the canvases and walks
 * each one with collect, passing layout and clip rectangle down; uiElementAt builds the same list
 * and searches it from the end. The list is rebuilt on each call, and its element pointers are not
 * owned.
 */
#include "platform/ui/UiTree.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <utility>

namespace orbit {
namespace {

/// Sibling indices from the scene root down to the object: ordering these orders objects as the hierarchy
/// lists them.
std::vector<int> hierarchyPath(const GameObject& object) {
    // Collected from the object upwards and then reversed. An object with sibling index 1 under a
    // root with index 2 gets {2, 1}.
    std::vector<int> path;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        path.push_back(t->siblingIndex());
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// Only an enabled canvas separates its object from the parent's walk; below a disabled one,
// elements are collected as part of the surrounding canvas.
bool startsOwnStack(const GameObject& object) {
    for (const auto& component : object.components()) {
        const auto* canvas = std::as_const(*component).as<Canvas>();
        if (canvas != nullptr && canvas->enabled()) {
            return true;
        }
    }
    return false;
}

// Rectangles that do not overlap give a size of zero, never a negative one: spans 0 to 100 and 150
// to 200 give x = 150 and width max(0, 100 - 150) = 0.
Rect intersection(const Rect& a, const Rect& b) {
    const float x = std::max(a.x, b.x);
    const float y = std::max(a.y, b.y);
    return {x, y, std::max(0.0f, std::min(a.xMax(), b.xMax()) - x),
            std::max(0.0f, std::min(a.yMax(), b.yMax()) - y)};
}

bool clipsChildren(const GameObject& object) {
    const auto* view = object.getComponent<ScrollView>();
    return view != nullptr && view->isActiveAndEnabled();
}

/// Walks down from an object whose layout is known, so each rectangle is resolved once.
void collect(const GameObject& object, const UiLayout& layout, Vector2 screenSize,
             const std::optional<Rect>& clip, std::vector<UiDrawItem>& out) {
    const Rect screenRect = layout.screenRect();
    for (const auto& component : object.components()) {
        auto* element = component->as<UiElement>();
        if (element != nullptr && element->isActiveAndEnabled()) {
            out.push_back({element, screenRect, clip});
        }
    }
    // Narrowed only after the object's own elements are listed, so a scroll view does not cut
    // elements on its own object. Nested views narrow further: each clip is the overlap with the
    // one above.
    std::optional<Rect> childClip = clip;
    if (clipsChildren(object)) {
        childClip = clip ? intersection(*clip, screenRect) : screenRect;
    }
    const Transform& transform = object.transform();
    for (int i = 0; i < transform.childCount(); ++i) {
        const GameObject& child = transform.child(i).gameObject();
        if (child.activeInHierarchy() && !startsOwnStack(child)) {
            collect(child, uiChildLayout(layout, child, screenSize), screenSize, childClip, out);
        }
    }
}

} // namespace

std::vector<Canvas*> canvasesInDrawOrder(std::vector<Canvas*> canvases) {
    struct Keyed {
        Canvas* canvas;
        std::vector<int> path;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(canvases.size());
    for (Canvas* canvas : canvases) {
        keyed.push_back({canvas, hierarchyPath(canvas->gameObject())});
    }
    // Paths compare element by element and a prefix sorts first, so at equal sortingOrder a canvas
    // at {2} lies below one nested in it at {2, 1}.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) {
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        }
        return a.path < b.path;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        canvases[i] = keyed[i].canvas;
    }
    return canvases;
}

std::vector<UiDrawItem> uiDrawList(const std::vector<Canvas*>& canvases, Vector2 screenSize) {
    std::vector<UiDrawItem> items;
    for (Canvas* canvas : canvasesInDrawOrder(canvases)) {
        if (canvas->isActiveAndEnabled()) {
            const GameObject& root = canvas->gameObject();
            // Each canvas starts without a clip, so one nested inside a scroll view is not cut by
            // that view.
            collect(root, uiLayoutOf(root, screenSize), screenSize, std::nullopt, items);
        }
    }
    return items;
}

UiElement* uiElementAt(const std::vector<Canvas*>& canvases, Vector2 screenSize, Vector2 pixel) {
    const std::vector<UiDrawItem> items = uiDrawList(canvases, screenSize);
    // The last item is drawn on top, so the first match from the end is the topmost. Elements that
    // are not raycast targets let the search continue to what lies beneath.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->element->isRaycastTarget() && it->screenRect.contains(pixel) &&
            (!it->clip || it->clip->contains(pixel))) {
            return it->element;
        }
    }
    return nullptr;
}

} // namespace orbit
