#include "platform/StandardSystems.h"

#include "platform/Engine.h"

namespace orbit {

void addStandardSystems(Engine& engine) {
    (void)engine;
    // Each system adds itself on its own line below, in frame order.
}

} // namespace orbit
