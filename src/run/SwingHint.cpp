/*
 * Runs a small state machine each frame over the grapple: waiting for a press, holding a cable,
 * and just released. A press fixes the turn's direction and target heading, holding measures the
 * turn against them to choose the caption, and a release may start a timer that countTurn finishes
 * by adding one to the stored count. That count feeds Learned, which ends the hint. The order
 * inside LateUpdate matters, as each state returns early and leaves its values for the next frame.
 */
#include "run/SwingHint.h"

#include "platform/Mathf.h"
#include "platform/PreferenceStore.h"
#include "platform/Time.h"
#include "platform/input/ScreenSize.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "run/GrapplingGun.h"
#include "run/StartUI.h"
#include "run/WallTouch.h"
#include "state/PrefKeys.h"

#include <cmath>

namespace orbit {
namespace {

/// Seconds a full turn's release must be flown clear of the walls to count.
constexpr float kClearAfterTurn = 0.5f;

// Heading in degrees about the vertical axis, 0 along +Z: (0,0,1) gives 0, (1,0,0) gives 90 and
// (-1,0,0) gives -90. Height is ignored.
float yawOf(Vector3 direction) {
    return std::atan2(direction.x, direction.z) * Mathf::Rad2Deg;
}

/// The track runs only along +Z, +X and -X, so a turn ends on one of those headings.
float snapToTrack(float yaw) {
    // Starts from +Z and moves only to a strictly nearer heading, so a yaw of 100 gives 90, while
    // an exact tie such as 45 stays at 0.
    float best = 0.0f;
    for (const float candidate : {90.0f, -90.0f}) {
        if (std::abs(Mathf::DeltaAngle(yaw, candidate)) < std::abs(Mathf::DeltaAngle(yaw, best))) {
            best = candidate;
        }
    }
    return best;
}

/// Seconds over which the turn rate is smoothed: the body turns in physics steps, not in frames.
constexpr float kRateSmoothing = 0.1f;

} // namespace

void SwingHint::Start() {
    if (StartUI* start = scene().findObjectOfType<StartUI>()) {
        startUi = start->ref<StartUI>();
    }
    if (WallTouch* touch = scene().findObjectOfType<WallTouch>()) {
        wallTouch = touch->ref<WallTouch>();
    }
}

bool SwingHint::Learned() const {
    return prefs().getFloat(keys::kSwingTurns) >= LearnedAfter;
}

void SwingHint::LateUpdate() {
    const bool learned = Learned();
    if (GameObject* note = IntroNote.get()) {
        note->setActive(!learned);
    }
    GameObject* hint = Hint.get();
    const GrapplingGun* gun = Gun.get();
    const GameObject* rocket = gun != nullptr ? gun->player.get() : nullptr;
    const bool over = wallTouch && wallTouch->shake;
    const bool flying = startUi && startUi->RunStarted() && !over;
    // Drops a pending turn before countTurn runs below, so a crash inside the clear time earns
    // nothing.
    if (over) {
        sinceFullTurn = -1;
    }
    // Clearing `holding` here means a cable still out when the flight or the grapple stops is
    // never judged as a release.
    if (learned || !flying || rocket == nullptr || !gun->isActiveAndEnabled()) {
        if (hint != nullptr) {
            hint->setActive(false);
        }
        holding = false;
        return;
    }
    const float heading = yawOf(rocket->transform().forward());
    // Runs before the release check further down, so a new timer starts at 0 and first grows in
    // the next frame.
    countTurn();
    const float dt = time().deltaTime();
    if (gun->IsGrappling()) {
        if (!holding) {
            holding = true;
            headingAtPress = heading;
            lastHeading = heading;
            turnRate = 0;
            lastSwung = gun->GetGrapplePoint();
            swungOne = true;
            // Positive when the anchor lies to the rocket's right, which makes the turn a right
            // one.
            const float side =
                Vector3::Dot(lastSwung - rocket->transform().position(), rocket->transform().right());
            turnSign = side >= 0 ? 1.0f : -1.0f;
            // Snapping removes the error in the heading at the press: at 8 degrees with the anchor
            // on the right, 98 becomes 90.
            targetHeading = snapToTrack(heading + 90.0f * turnSign);
        }
        // A frame with no elapsed time would divide by zero, so it leaves the rate as it was.
        if (dt > 0) {
            const float rate = std::abs(Mathf::DeltaAngle(lastHeading, heading)) / dt;
            // Moves the smoothed rate part of the way to the new one: at dt 0.02 the share is 0.2,
            // so from 0 towards 100 it becomes 20. The clamp stops a frame longer than 0.1 s from
            // overshooting.
            turnRate += (rate - turnRate) * Mathf::Clamp01(dt / kRateSmoothing);
        }
        lastHeading = heading;
        turned = std::abs(Mathf::DeltaAngle(headingAtPress, heading));
        // Signed along the turn, so it goes negative once the rocket passes the target and the
        // caption stays on letting go. With 30 degrees left at 120 degrees a second and a lead of
        // 0.3 s, 30 > 36 fails and the caption says LET GO; with 50 left it says HOLD.
        const float toGo = turnSign * Mathf::DeltaAngle(heading, targetHeading);
        if (Caption) {
            const bool hold = toGo > turnRate * LetGoLead;
            Caption->text = hold ? "HOLD" : "LET GO";
            Caption->color = hold ? HoldColor : LetGoColor;
        }
        if (GameObject* pulse = Pulse.get()) {
            pulse->setActive(false);
        }
        place(gun->GetGrapplePoint());
        return;
    }
    if (holding) {
        holding = false;
        // With the default 70, a release after 72 degrees starts the timer, while one after 50
        // sets it to -1, which also cancels a timer still running from an earlier turn.
        sinceFullTurn = turned >= FullTurn ? 0.0f : -1.0f;
    }
    const Enemy* anchor = gun->ClosestAnchor();
    bool abeam = false;
    // The anchor of the turn just swung stays close as the rocket leaves it: it is not the next turn's.
    if (anchor != nullptr &&
        !(swungOne && Vector3::Distance(anchor->transform().position(), lastSwung) < 0.01f)) {
        const Vector3 toAnchor = anchor->transform().position() - rocket->transform().position();
        const float ahead = Vector3::Dot(toAnchor, rocket->transform().forward());
        const float side = Vector3::Dot(toAnchor, rocket->transform().right());
        // Behind the rocket by more than the reach, the anchor is a turn already flown past.
        abeam = ahead <= ShowAhead && ahead >= -ReachSide && std::abs(side) <= ReachSide;
    }
    if (!abeam) {
        // Each new wait starts the pulse from its smallest size.
        pulseTime = 0;
        if (hint != nullptr) {
            hint->setActive(false);
        }
        return;
    }
    if (Caption) {
        Caption->text = "HOLD";
        Caption->color = HoldColor;
    }
    pulseTime += dt;
    if (GameObject* pulse = Pulse.get()) {
        pulse->setActive(true);
        // Goes from 0 to 1 every 0.8 s, growing the ring from 0.6 to 1.4 before it jumps back. At
        // 1.0 s the phase is 0.25 and the size 0.8.
        const float phase = std::fmod(pulseTime, 0.8f) / 0.8f;
        const float size = 0.6f + 0.8f * phase;
        pulse->transform().setLocalScale({size, size, 1.0f});
    }
    // `abeam` is true only when an anchor was found, so the pointer is not null here.
    place(anchor->transform().position());
}

void SwingHint::countTurn() {
    if (sinceFullTurn < 0) {
        return;
    }
    sinceFullTurn += time().deltaTime();
    // The timer is reset as the turn is stored, so one release adds one turn at the most.
    if (sinceFullTurn >= kClearAfterTurn) {
        sinceFullTurn = -1;
        prefs().setFloat(keys::kSwingTurns, prefs().getFloat(keys::kSwingTurns) + 1);
    }
}

void SwingHint::place(Vector3 world) {
    GameObject* hint = Hint.get();
    if (hint == nullptr) {
        return;
    }
    const Camera* camera = Camera::main(scene());
    const Canvas* canvas = hint->getComponentInParent<Canvas>();
    UiRect* rect = hint->getComponent<UiRect>();
    if (camera == nullptr || canvas == nullptr || rect == nullptr) {
        return;
    }
    const Vector3 seen = camera->worldToScreenPoint(world, ScreenSize::pixelsOf(engine()));
    // A point at or behind the camera has no meaningful place on screen, so the hint is hidden.
    if (seen.z <= 0) {
        hint->setActive(false);
        return;
    }
    // Converts screen pixels to canvas units: at a scale of 2, pixel 600 becomes 300. This relies
    // on the hint being anchored bottom left.
    const float scale = canvas->scaleFactor();
    rect->anchoredPosition = {seen.x / scale, seen.y / scale};
    hint->setActive(true);
}

void SwingHint::Describe(TypeBuilder<SwingHint>& type) {
    type.field("Gun", &SwingHint::Gun)
        .field("Hint", &SwingHint::Hint)
        .field("Caption", &SwingHint::Caption)
        .field("HoldColor", &SwingHint::HoldColor)
        .field("LetGoColor", &SwingHint::LetGoColor)
        .field("Pulse", &SwingHint::Pulse)
        .field("IntroNote", &SwingHint::IntroNote)
        .field("LearnedAfter", &SwingHint::LearnedAfter)
        .field("ShowAhead", &SwingHint::ShowAhead)
        .field("ReachSide", &SwingHint::ReachSide)
        .field("LetGoLead", &SwingHint::LetGoLead)
        .field("FullTurn", &SwingHint::FullTurn)
        .field("holding", &SwingHint::holding)
        .field("turned", &SwingHint::turned);
}
ORBIT_REGISTER_COMPONENT(SwingHint);

} // namespace orbit
