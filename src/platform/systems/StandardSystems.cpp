/*
 * Builds the standard set of systems and hands ownership of each one to the engine. The order of
 * the calls is the frame order, so moving a line changes when that system takes its turn. Services
 * comes first, ahead of the systems that follow it in the frame.
 */
#include "platform/systems/StandardSystems.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/input/Input.h"
#include "platform/input/ScreenSize.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/pointer/PointerDispatcher.h"
#include "platform/render/CameraRegistry.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/services/Services.h"
#include "platform/ui/UiState.h"

namespace orbit {

void addStandardSystems(Engine& engine) {
    // Each system adds itself on its own line below, in frame order.
    engine.addSystem(std::make_unique<Services>());
    // Each constructor runs before its own addSystem() call, when only the systems on the lines
    // above have been added here. A constructor that looked up a later one would not find it.
    engine.addSystem(std::make_unique<PhysicsWorld>(engine));
    engine.addSystem(std::make_unique<ScreenSize>(engine.log()));
    engine.addSystem(std::make_unique<Input>());
    engine.addSystem(std::make_unique<CameraRegistry>());
    engine.addSystem(std::make_unique<UiState>(engine));
    engine.addSystem(std::make_unique<PointerDispatcher>(engine));
    engine.addSystem(std::make_unique<MeshLibrary>());
    engine.addSystem(std::make_unique<MaterialLibrary>(engine));
    engine.addSystem(std::make_unique<RenderRegistry>());
    engine.addSystem(std::make_unique<AudioClipLibrary>());
    engine.addSystem(std::make_unique<Audio>());
    engine.addSystem(std::make_unique<DebugDraw>(engine));
}

} // namespace orbit
