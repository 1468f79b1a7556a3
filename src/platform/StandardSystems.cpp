/*
 * Fills an engine with its standard set of systems, creating each on the heap and passing
 * ownership straight to the engine.
 */
#include "platform/StandardSystems.h"

#include "platform/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderRegistry.h"
#include "platform/services/Services.h"

namespace orbit {

// Keeps no record of earlier calls, so a second call constructs a second set.
void addStandardSystems(Engine& engine) {
    (void)engine;
    // Each system adds itself on its own line below, in frame order.
    engine.addSystem(std::make_unique<Services>());
    // Constructed only after the previous addSystem call returns, so reordering these lines also
    // changes what the engine has been given when this constructor receives it.
    engine.addSystem(std::make_unique<PhysicsWorld>(engine));
    engine.addSystem(std::make_unique<Input>(engine));
    engine.addSystem(std::make_unique<MeshLibrary>());
    engine.addSystem(std::make_unique<MaterialLibrary>(engine));
    engine.addSystem(std::make_unique<RenderRegistry>());
    engine.addSystem(std::make_unique<AudioClipLibrary>());
    engine.addSystem(std::make_unique<Audio>());
    engine.addSystem(std::make_unique<DebugDraw>(engine));
}

} // namespace orbit
