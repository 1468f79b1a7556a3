/*
 * Turns mouse presses and releases into a spring joint on the rocket, and draws a cable while that
 * joint exists. Update handles the press before it refreshes ClosePlanet, so StartGrapple works
 * with the anchor stored a frame ago. The joint reference ties the steps together: StartGrapple
 * fills it, StopGrapple empties it, and DrawRope does nothing without it.
 */
#include "run/GrapplingGun.h"

#include "platform/Mathf.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiState.h"

namespace orbit {

void GrapplingGun::Awake() {
    // With no LineRenderer on the object, lr stays empty and the grapple still works, just with no
    // cable drawn.
    if (auto* line = getComponent<LineRenderer>()) {
        lr = line->ref<LineRenderer>();
    }
}

void GrapplingGun::Update() {
    Input* input = Input::of(engine());
    const UiState* ui = UiState::of(engine());
    if (input != nullptr && input->getMouseButtonDown(0) && (ui == nullptr || !ui->isPointerOverUi())) {
        StartGrapple();
        // The sound follows the press and not its result: it plays even when StartGrapple returned
        // without a joint.
        if (GrappleWoosh && !GrappleWoosh->isPlaying()) {
            GrappleWoosh->play();
        }
    } else if (input != nullptr && input->getMouseButtonUp(0)) {
        StopGrapple();
    }
    FindClosestEnemy();
    if (input != nullptr && input->getKey("f") && GrappleWoosh) {
        GrappleWoosh->play();
    }
}

void GrapplingGun::LateUpdate() {
    DrawRope();
}

void GrapplingGun::StartGrapple() {
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    GameObject* aim = camera.get();
    GameObject* rocket = player.get();
    if (physics == nullptr || aim == nullptr || rocket == nullptr) {
        return;
    }
    // One bit per layer: layers 0 and 3 give 1 | 8 = 9. A name the settings don't know yields a
    // negative number and is skipped, since it can't be a shift count.
    std::uint32_t mask = 0;
    for (const std::string& layer : whatIsGrappleable) {
        if (const int number = engine().settings().layerByName(layer); number >= 0) {
            mask |= 1u << static_cast<unsigned>(number);
        }
    }
    // The ray only decides whether a grapple may start. Its hit point is not used; the joint goes
    // to the centre of ClosePlanet.
    RaycastHit hit;
    if (!physics->raycast(aim->transform().position(), aim->transform().forward(), maxDistance, hit, mask)) {
        return;
    }
    Enemy* anchor = ClosePlanet.get();
    if (anchor == nullptr) {
        return;
    }
    // A press while a joint still holds the rocket drops that joint first, so no forgotten joint keeps
    // pulling.
    if (SpringJoint* old = joint.get()) {
        scene().destroyNow(*old);
    }
    grapplePoint = anchor->transform().position();
    SpringJoint& added = rocket->addComponent<SpringJoint>();
    joint = added.ref<SpringJoint>();
    added.autoConfigureConnectedAnchor = false;
    added.connectedAnchor = grapplePoint;

    // The offset counts towards the measured length but not towards the anchor. At a distance of
    // 100 the limits become 25 and 26, so the spring draws the rocket in to about a quarter of its
    // starting distance.
    const float distance = Vector3::Distance(rocket->transform().position(), grapplePoint + offset);
    added.maxDistance = distance * 0.26f;
    added.minDistance = distance * 0.25f;
    added.spring = 2000.5f;
    added.damper = 7.0f;
    added.massScale = 4.5f;

    if (LineRenderer* line = lr.get()) {
        line->setPositionCount(2);
    }
    // The cable's far end starts at the gun tip, so DrawRope can run it out to the anchor.
    // Otherwise it would start from where the last cable ended.
    if (GameObject* tip = gunTip.get()) {
        currentGrapplePosition = tip->transform().position();
    }
}

void GrapplingGun::StopGrapple() {
    // DrawRope stops as soon as the joint is gone, so the last drawn points have to be cleared
    // here.
    if (LineRenderer* line = lr.get()) {
        line->setPositionCount(0);
    }
    if (SpringJoint* held = joint.get()) {
        scene().destroyNow(*held);
    }
    joint.reset();
}

void GrapplingGun::FindClosestEnemy() {
    // Emptied first, so a search that finds nothing leaves no old anchor for StartGrapple to use.
    // The orbit:: prefix below is needed because this method hides the free function of the same
    // name.
    ClosePlanet.reset();
    if (Enemy* closest = orbit::FindClosestEnemy(scene(), transform().position())) {
        ClosePlanet = closest->ref<Enemy>();
    }
}

void GrapplingGun::DrawRope() {
    if (!joint) {
        return;
    }
    // Covers a share of the remaining way each frame: about 0.13 at 60 frames a second. From 0.125
    // seconds upwards the share is capped at 1, so a slow frame lands on the anchor and does not
    // overshoot it.
    const float t = Mathf::Clamp01(time().deltaTime() * 8.0f);
    currentGrapplePosition = currentGrapplePosition + (grapplePoint - currentGrapplePosition) * t;
    if (LineRenderer* line = lr.get()) {
        if (GameObject* tip = gunTip.get()) {
            line->setPosition(0, tip->transform().position());
        }
        line->setPosition(1, currentGrapplePosition);
    }
}

void GrapplingGun::Describe(TypeBuilder<GrapplingGun>& type) {
    type.field("whatIsGrappleable", &GrapplingGun::whatIsGrappleable)
        .field("gunTip", &GrapplingGun::gunTip)
        .field("camera", &GrapplingGun::camera)
        .field("player", &GrapplingGun::player)
        .field("offset", &GrapplingGun::offset)
        .field("GrappleWoosh", &GrapplingGun::GrappleWoosh)
        .field("grapplePoint", &GrapplingGun::grapplePoint)
        .field("ClosePlanet", &GrapplingGun::ClosePlanet)
        .field("joint", &GrapplingGun::joint)
        .field("currentGrapplePosition", &GrapplingGun::currentGrapplePosition);
}
ORBIT_REGISTER_COMPONENT(GrapplingGun);

} // namespace orbit
