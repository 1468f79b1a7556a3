/*
 * Fetches the registry from the engine's systems; callers check for nullptr.
 */
#include "platform/render/RenderRegistry.h"

#include "platform/scene/Engine.h"

namespace orbit {

RenderRegistry* RenderRegistry::find(Engine& engine) {
    return engine.findSystem<RenderRegistry>();
}

} // namespace orbit
