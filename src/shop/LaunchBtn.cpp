#include "shop/LaunchBtn.h"

#include "platform/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "shop/Carousel.h"
#include "shop/RestartLanding.h"
#include "shop/SceneChecks.h"
#include "shop/SceneNames.h"

namespace orbit {

void LaunchBtn::Start() {
    WarnUnsetReferences(*this);
}

void LaunchBtn::OnPointerDown() {
    startRoutine(LaunchCick());
}

Routine LaunchBtn::LaunchCick() {
    // A single step, not an animation: the button dips as it is pressed.
    GlideToward(&gameObject(), ButtonGround.get(), ButtonSpeed, time().deltaTime());
    co_await WaitForSeconds{0.1};
    // Straight to the start screen: the player came to fly the rocket or planet just chosen.
    RestartLanding::LeaveMarker(scene());
    engine().scenes().loadScene(scenes::kMain);
}

void LaunchBtn::Describe(TypeBuilder<LaunchBtn>& type) {
    type.field("ButtonGround", &LaunchBtn::ButtonGround).field("ButtonSpeed", &LaunchBtn::ButtonSpeed);
}
ORBIT_REGISTER_COMPONENT(LaunchBtn);

} // namespace orbit
