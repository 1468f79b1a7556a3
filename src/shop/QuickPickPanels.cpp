/*
 * Switches five objects between two opposite states from one flag, passing over null ones, so that
 * closing undoes exactly what opening did.
 */
#include "shop/QuickPickPanels.h"

#include "platform/scene/GameObject.h"

namespace orbit {
namespace {

void setActive(GameObject* object, bool active) {
    if (object != nullptr) {
        object->setActive(active);
    }
}

} // namespace

void SetQuickPickOpen(const QuickPickPanels& panels, bool open) {
    setActive(panels.menu, open);
    setActive(panels.background, open);
    setActive(panels.blocker, open);
    setActive(panels.gemsIcon, !open);
    setActive(panels.closeButton, !open);
}

} // namespace orbit
