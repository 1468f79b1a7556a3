/*
 * Edits a line's points with checked indices and lists the line in the engine's render registry
 * while it is enabled. Bad counts and indices are logged with the object's path, and the call then
 * carries on with a harmless value or leaves the points alone.
 */
#include "platform/render/LineRenderer.h"

#include "platform/Log.h"
#include "platform/render/RenderRegistry.h"
#include "platform/scene/GameObject.h"

#include <string>

namespace orbit {

void LineRenderer::setPositionCount(int count) {
    if (count < 0) {
        log().error("LineRenderer on '" + gameObject().path() + "': position count " + std::to_string(count) +
                    " is negative; using 0");
        count = 0;
    }
    // Points below the new count keep their values. Going from 5 to 3 and back to 5 loses the last
    // two, which return as new points.
    positions.resize(static_cast<std::size_t>(count));
}

void LineRenderer::setPosition(int index, Vector3 position) {
    // The negative test matters because the cast below would turn -1 into a huge index. Setting
    // never grows the list: with 3 points, index 3 is refused until setPositionCount makes room.
    if (index < 0 || index >= positionCount()) {
        log().error("LineRenderer on '" + gameObject().path() + "': position index " + std::to_string(index) +
                    " is out of range (the line has " + std::to_string(positionCount()) + " points)");
        return;
    }
    positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::getPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        log().error("LineRenderer on '" + gameObject().path() + "': position index " + std::to_string(index) +
                    " is out of range (the line has " + std::to_string(positionCount()) + " points)");
        return {};
    }
    return positions[static_cast<std::size_t>(index)];
}

void LineRenderer::OnEnable() {
    // Without a render registry the line still works as data but joins no draw list.
    if (RenderRegistry* registry = RenderRegistry::find(engine())) {
        registry->lines().add(*this);
    }
}

void LineRenderer::OnDisable() {
    if (RenderRegistry* registry = RenderRegistry::find(engine())) {
        registry->lines().remove(*this);
    }
}

void LineRenderer::Describe(TypeBuilder<LineRenderer>& type) {
    type.field("positions", &LineRenderer::positions)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("loop", &LineRenderer::loop)
        .field("material", &LineRenderer::material);
}
ORBIT_REGISTER_COMPONENT(LineRenderer);

} // namespace orbit
