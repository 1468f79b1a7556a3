#pragma once
/// The enabled cameras on active objects, in the order they were enabled. Cameras add themselves when
/// enabled and leave when disabled; the main-camera search, the renderer and pointer rays read the list.

#include "platform/scene/EngineSystem.h"

#include <vector>

namespace orbit {

class Camera;
class Engine;

class CameraRegistry final : public EngineSystem {
public:
    /// The engine's camera registry, or nullptr when it has none.
    static CameraRegistry* of(Engine& engine);

    /// Adds an enabled camera (once).
    void add(Camera& camera);
    /// Forgets a camera that is being disabled.
    void remove(Camera& camera);
    /// Enabled cameras on active objects, in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }

private:
    std::vector<Camera*> cameras_;
};

} // namespace orbit
