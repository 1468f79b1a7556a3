/*
 * Keeps enabled renderers in the renderer list of their engine's registry, and picks the sub-mesh
 * each material draws.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderRegistry.h"

#include <algorithm>

namespace orbit {

void Renderer::setMaterial(std::shared_ptr<Material> first) {
    if (materials.empty()) {
        materials.push_back(std::move(first));
    } else {
        materials.front() = std::move(first);
    }
}

int Renderer::subMeshForMaterial(int materialIndex, int subMeshCount) {
    if (materialIndex < 0 || subMeshCount <= 0) {
        return -1;
    }
    // With 2 sub-meshes, materials 0, 1 and 2 give 0, 1 and 1.
    return std::min(materialIndex, subMeshCount - 1);
}

void Renderer::OnEnable() {
    // An engine without a registry leaves the renderer in no list.
    if (RenderRegistry* registry = RenderRegistry::find(engine())) {
        registry->renderers().add(*this);
    }
}

void Renderer::OnDisable() {
    if (RenderRegistry* registry = RenderRegistry::find(engine())) {
        registry->renderers().remove(*this);
    }
}

} // namespace orbit
