#pragma once
/// What one frame's drawing cost: every glDraw* call is counted, so the figure is the real number of
/// draw calls the driver saw.

#include <cstddef>

namespace orbit::client {

struct DrawStats {
    int sceneDrawCalls = 0;        ///< meshes, sky, lines, particles and 3D texts
    int uiDrawCalls = 0;           ///< the on-screen interface
    std::size_t meshInstances = 0; ///< mesh draws folded into the scene's instanced calls
    std::size_t culled = 0;        ///< shown renderers outside the view, not drawn

    int drawCalls() const { return sceneDrawCalls + uiDrawCalls; }
};

} // namespace orbit::client
