#include "app/sim/Autoplay.h"

#include "platform/Engine.h"
#include "platform/Mathf.h"
#include "platform/Scene.h"
#include "platform/input/Input.h"
#include "run/Enemy.h"

#include <cmath>

namespace orbit::sim {
namespace {

/// Yaw of a direction in the track's plane, degrees: 0 along +Z, 90 along +X.
float yawOf(Vector3 direction) {
    return std::atan2(direction.x, direction.z) * Mathf::Rad2Deg;
}

/// The track only runs along +Z, +X and -X, so headings snap to those.
float snapToTrack(float yaw) {
    const float candidates[] = {0.0f, 90.0f, -90.0f};
    float best = candidates[0];
    for (float candidate : candidates) {
        if (std::abs(Mathf::DeltaAngle(yaw, candidate)) < std::abs(Mathf::DeltaAngle(yaw, best))) {
            best = candidate;
        }
    }
    return best;
}

} // namespace

void Autoplay::beforeFrame(Engine& engine) {
    Input* input = Input::of(engine);
    GameObject* rocket = engine.scene().findWithTag("Player");
    if (input == nullptr || rocket == nullptr) {
        return;
    }
    const Vector2 centre = input->screenSize() * 0.5f;
    const Vector3 position = rocket->transform().position();
    Vector3 forward = rocket->transform().forward();
    forward.y = 0;
    const float heading = yawOf(forward);

    if (state_ == State::Holding) {
        if (std::abs(Mathf::DeltaAngle(heading, targetHeading_)) < releaseWithin) {
            input->pointerReleased(centre);
            state_ = State::Flying;
        }
        return;
    }
    Enemy* anchor = FindClosestEnemy(engine.scene(), position);
    if (anchor == nullptr) {
        return;
    }
    Vector3 toAnchor = anchor->transform().position() - position;
    toAnchor.y = 0;
    const Vector3 along = forward.normalized();
    const float ahead = Vector3::Dot(toAnchor, along);
    const float side = Vector3::Cross(along, toAnchor).y; // > 0: anchor on the right
    if (ahead > 0.0f && ahead < pressAhead && engine.time().frameCount() > lastPressFrame_ + 30) {
        targetHeading_ = snapToTrack(heading + (side > 0 ? 90.0f : -90.0f));
        input->pointerPressed(centre);
        lastPressFrame_ = engine.time().frameCount();
        state_ = State::Holding;
    }
}

} // namespace orbit::sim
