/*
 * Flattens the enabled canvases into one list of elements, bottom to top, and answers hit tests
 * from that same list read backwards, so what is drawn on top is also what the pointer meets
 * first. Canvases are ordered first, then each one's objects are walked parent before child, with
 * layout and clip handed down. An enabled canvas nested in another is left out of the outer walk
 * and takes its own turn from the list. The scratch object carries the buffers from one call to
 * the next, and each call overwrites its contents.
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
void hierarchyPath(const GameObject& object, std::vector<int>& path) {
    path.clear();
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        path.push_back(t->siblingIndex());
    }
    // The walk collects indices from the object upwards: 2 and then 1 at the root becomes {1, 2}.
    std::reverse(path.begin(), path.end());
}

/// Puts scratch.canvases in draw order: by sorting order, then as the hierarchy lists them, canvases that
/// tie keeping their order. An insertion sort: there are a handful of canvases, and it needs no buffer.
void orderCanvases(const std::vector<Canvas*>& canvases, UiDrawScratch& scratch) {
    const std::size_t count = canvases.size();
    scratch.canvases.assign(canvases.begin(), canvases.end());
    // Only ever grows, so the inner vectors keep their storage; entries past count are leftovers
    // that are not read.
    if (scratch.paths.size() < count) {
        scratch.paths.resize(count);
    }
    for (std::size_t i = 0; i < count; ++i) {
        hierarchyPath(canvases[i]->gameObject(), scratch.paths[i]);
    }
    auto before = [&](std::size_t a, std::size_t b) {
        const Canvas* first = scratch.canvases[a];
        const Canvas* second = scratch.canvases[b];
        if (first->sortingOrder != second->sortingOrder) {
            return first->sortingOrder < second->sortingOrder;
        }
        // Vectors compare element by element and a prefix comes first: a canvas at {1} precedes
        // one nested at {1, 0}, so on equal sorting order the nested one is drawn over its parent.
        return scratch.paths[a] < scratch.paths[b];
    };
    for (std::size_t i = 1; i < count; ++i) {
        // Sorting orders 2, 0, 1 become 0, 2, 1 and then 0, 1, 2. Paths are swapped along with the
        // canvases because the comparison reads both by the same index.
        for (std::size_t j = i; j > 0 && before(j, j - 1); --j) {
            std::swap(scratch.canvases[j], scratch.canvases[j - 1]);
            std::swap(scratch.paths[j], scratch.paths[j - 1]);
        }
    }
}

bool startsOwnStack(const GameObject& object) {
    for (const auto& component : object.components()) {
        const auto* canvas = std::as_const(*component).as<Canvas>();
        if (canvas != nullptr && canvas->enabled()) {
            return true;
        }
    }
    return false;
}

Rect intersection(const Rect& a, const Rect& b) {
    const float x = std::max(a.x, b.x);
    const float y = std::max(a.y, b.y);
    // Clamped at zero for rectangles that do not meet: x spans 0 to 100 and 150 to 250 would
    // otherwise give a width of -50.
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
        // An object's elements go in before its children's, so children are drawn over them.
        auto* element = component->as<UiElement>();
        if (element != nullptr && element->isActiveAndEnabled()) {
            out.push_back({element, screenRect, clip});
        }
    }
    // The view's own elements keep the clip they inherited; only what lies below it is narrowed,
    // and nested views narrow it further.
    std::optional<Rect> childClip = clip;
    if (clipsChildren(object)) {
        childClip = clip ? intersection(*clip, screenRect) : screenRect;
    }
    const Transform& transform = object.transform();
    for (int i = 0; i < transform.childCount(); ++i) {
        const GameObject& child = transform.child(i).gameObject();
        // Walking into a nested enabled canvas here would list its elements a second time, next to
        // those from its own turn.
        if (child.activeInHierarchy() && !startsOwnStack(child)) {
            collect(child, uiChildLayout(layout, child, screenSize), screenSize, childClip, out);
        }
    }
}

} // namespace

std::vector<Canvas*> canvasesInDrawOrder(std::vector<Canvas*> canvases) {
    UiDrawScratch scratch;
    orderCanvases(canvases, scratch);
    return scratch.canvases;
}

void uiDrawList(const std::vector<Canvas*>& canvases, Vector2 screenSize, UiDrawScratch& scratch) {
    orderCanvases(canvases, scratch);
    scratch.items.clear();
    for (Canvas* canvas : scratch.canvases) {
        if (canvas->isActiveAndEnabled()) {
            const GameObject& root = canvas->gameObject();
            // Each canvas starts without a clip, so a scroll view around a nested canvas does not
            // cut it.
            collect(root, uiLayoutOf(root, screenSize), screenSize, std::nullopt, scratch.items);
        }
    }
}

std::vector<UiDrawItem> uiDrawList(const std::vector<Canvas*>& canvases, Vector2 screenSize) {
    UiDrawScratch scratch;
    uiDrawList(canvases, screenSize, scratch);
    // A member of a local is not moved by itself on return; without std::move the list would be
    // copied.
    return std::move(scratch.items);
}

UiElement* uiElementAt(const std::vector<Canvas*>& canvases, Vector2 screenSize, Vector2 pixel,
                       UiDrawScratch& scratch) {
    uiDrawList(canvases, screenSize, scratch);
    for (auto it = scratch.items.rbegin(); it != scratch.items.rend(); ++it) {
        // Elements that are not raycast targets let the pointer through to what lies beneath, and
        // a part scrolled out of its view catches nothing.
        if (it->element->isRaycastTarget() && it->screenRect.contains(pixel) &&
            (!it->clip || it->clip->contains(pixel))) {
            return it->element;
        }
    }
    return nullptr;
}

UiElement* uiElementAt(const std::vector<Canvas*>& canvases, Vector2 screenSize, Vector2 pixel) {
    UiDrawScratch scratch;
    return uiElementAt(canvases, screenSize, pixel, scratch);
}

} // namespace orbit
