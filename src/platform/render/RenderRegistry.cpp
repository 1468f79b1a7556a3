#include "platform/render/RenderRegistry.h"

#include "platform/Engine.h"

namespace orbit {

RenderRegistry* RenderRegistry::find(Engine& engine) {
    return engine.findSystem<RenderRegistry>();
}

} // namespace orbit
