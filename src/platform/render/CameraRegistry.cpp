/*
 * Keeps plain pointers to the enabled cameras in enabling order; adding twice or removing an
 * absent camera changes nothing, and removal preserves the order of the rest.
 */
#include "platform/render/CameraRegistry.h"

#include "platform/scene/Engine.h"

#include <algorithm>

namespace orbit {

CameraRegistry* CameraRegistry::of(Engine& engine) {
    return engine.findSystem<CameraRegistry>();
}

void CameraRegistry::add(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) {
        cameras_.push_back(&camera);
    }
}

void CameraRegistry::remove(Camera& camera) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &camera), cameras_.end());
}

} // namespace orbit
