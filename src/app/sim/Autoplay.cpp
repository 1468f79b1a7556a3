#include "app/sim/Autoplay.h"

#include "platform/Mathf.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/input/ScreenSize.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiState.h"
#include "run/Enemy.h"
#include "run/StartUI.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace orbit::sim {
namespace {

/// Yaw of a direction in the track's plane, degrees: 0 along +Z, 90 along +X.
float yawOf(Vector3 direction) {
    return std::atan2(direction.x, direction.z) * Mathf::Rad2Deg;
}

Vector3 directionOf(float yaw) {
    const float radians = yaw * Mathf::Deg2Rad;
    return {std::sin(radians), 0.0f, std::cos(radians)};
}

/// The right-hand side of a direction in the track's plane.
Vector3 rightOf(Vector3 direction) {
    return {direction.z, 0.0f, -direction.x};
}

Vector3 flat(Vector3 v) {
    return {v.x, 0.0f, v.z};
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

/// The run's start screen, until the start button has set the rocket going.
StartUI* startScreenBeforeTheRun(Engine& engine) {
    StartUI* start = engine.scene().findObjectOfType<StartUI>();
    // Before StartUI has started it has not found the rocket, and a click would not set it going.
    if (start == nullptr || !start->started() || start->RunStarted() || !start->BeginUI) {
        return nullptr;
    }
    return start;
}

/// The start screen's button, if the screen is up.
GameObject* startButton(StartUI& start) {
    if (!start.BeginUI->activeInHierarchy()) {
        return nullptr;
    }
    Transform& screen = start.BeginUI->transform();
    for (int i = 0; i < screen.childCount(); ++i) {
        GameObject& child = screen.child(i).gameObject();
        if (child.activeInHierarchy() && child.getComponent<Button>() != nullptr) {
            return &child;
        }
    }
    return nullptr;
}

bool isWithin(const GameObject& object, const GameObject& ancestor) {
    for (const Transform* node = &object.transform(); node != nullptr; node = node->parent()) {
        if (node == &ancestor.transform()) {
            return true;
        }
    }
    return false;
}

/// A shown button that runs the named method when clicked.
GameObject* buttonCalling(Engine& engine, std::string_view method) {
    for (Button* button : engine.scene().findObjectsOfType<Button>()) {
        const bool calls =
            std::any_of(button->onClick.begin(), button->onClick.end(),
                        [&](const MethodBinding& binding) { return binding.method == method; });
        if (calls && button->interactable && button->isActiveAndEnabled()) {
            return &button->gameObject();
        }
    }
    return nullptr;
}

} // namespace

void Autoplay::beforeFrame(Engine& engine) {
    Input* input = Input::of(engine);
    if (input == nullptr || tapStart(engine, *input)) {
        return;
    }
    GameObject* rocket = engine.scene().findWithTag("Player");
    if (rocket == nullptr) {
        return;
    }
    const Vector3 position = flat(rocket->transform().position());
    const float heading = yawOf(flat(rocket->transform().forward()));
    // The body turns only in physics steps, which do not line up with frames; a frame whose heading
    // changed saw one step's turn.
    if (const float turn = Mathf::DeltaAngle(lastHeading_, heading); turn != 0.0f) {
        turnPerStep_ = turn;
    }
    lastHeading_ = heading;
    if (state_ == State::Holding) {
        hold(engine, *input, position, heading);
    } else {
        fly(engine, *input, position, heading);
    }
}

bool Autoplay::tapStart(Engine& engine, Input& input) {
    if (startPressed_) {
        // A tap: pressed on one frame, released on the next, at the same place.
        input.pointerReleased(tapAt_);
        startPressed_ = false;
        return true;
    }
    StartUI* screen = startScreenBeforeTheRun(engine);
    if (screen == nullptr) {
        return false;
    }
    // The main menu is up, with the start screen hidden, until its PLAY button is tapped.
    GameObject* start = startButton(*screen);
    const UiState* ui = UiState::of(engine);
    const UiElement* onTop =
        start != nullptr && ui != nullptr ? ui->elementAt(uiScreenRect(*start).center()) : nullptr;
    if (onTop != nullptr && isWithin(onTop->gameObject(), *start)) {
        tapAt_ = uiScreenRect(*start).center();
    } else {
        GameObject* play = buttonCalling(engine, "PlayClick");
        if (play == nullptr) {
            return true;
        }
        tapAt_ = uiScreenRect(*play).center();
    }
    input.pointerPressed(tapAt_);
    startPressed_ = true;
    return true;
}

void Autoplay::fly(Engine& engine, Input& input, Vector3 position, float heading) {
    // The gun fires at the closest anchor, so that is the one that decides when to press.
    Enemy* closest = FindClosestEnemy(engine.scene(), position);
    if (closest == nullptr) {
        return;
    }
    const Vector3 anchor = flat(closest->transform().position());
    if (haveAnchor_ && Vector3::Distance(anchor, anchor_) < 0.01f) {
        return; // still beside the turn just flown
    }
    const Vector3 leg = directionOf(snapToTrack(heading));
    const Vector3 toAnchor = anchor - position;
    const float ahead = Vector3::Dot(toAnchor, leg);
    const float side = Vector3::Dot(toAnchor, rightOf(leg));
    if (ahead < -swingRadius || std::abs(side) > 2.5f * swingRadius) {
        return;
    }
    const float turnSign = side > 0 ? 1.0f : -1.0f;
    // A crystal at the turn's exit is worth a wide swing when there is room for it: pressing late swings
    // the rocket round the planet further out.
    const float pressAt = worthSwingingWide(engine, anchor, leg, side, turnSign) ? -wideLate : pressAhead;
    if (ahead > pressAt) {
        return;
    }
    input.pointerPressed(ScreenSize::pixelsOf(engine) * 0.5f);
    state_ = State::Holding;
    anchor_ = anchor;
    haveAnchor_ = true;
    turnSign_ = turnSign;
    targetHeading_ = snapToTrack(yawOf(leg) + 90.0f * turnSign_);
    turnPerStep_ = 0;
}

void Autoplay::hold(Engine& engine, Input& input, Vector3 position, float heading) {
    const Time& time = engine.time();
    // Physics steps in the k-th frame from now: the body turns only in steps, and the cable goes only in
    // the frame after the release, once that frame's steps are done.
    const auto stepsIn = [&time](int k) {
        const double step = time.fixedDeltaTime();
        const double ahead = time.time() - time.fixedTime();
        const auto stepsBy = [&](int frames) {
            return std::floor((ahead + frames * static_cast<double>(time.deltaTime())) / step + 1e-6);
        };
        return static_cast<float>(stepsBy(k) - stepsBy(k - 1));
    };
    const float rate = turnPerStep_ / time.fixedDeltaTime();
    // Where the heading settles if the bot lets go now, and how much further it gets per frame held.
    const float settles = heading + turnPerStep_ * stepsIn(1) + rate * releaseLead;
    const float toGo = turnSign_ * Mathf::DeltaAngle(settles, aimHeading(engine, position));
    const float nextFrameTurn = std::abs(turnPerStep_) * stepsIn(2);
    const bool spunAway = std::abs(Mathf::DeltaAngle(heading, targetHeading_)) > 135.0f;
    if (toGo <= 0.5f * nextFrameTurn || spunAway) {
        input.pointerReleased(ScreenSize::pixelsOf(engine) * 0.5f);
        state_ = State::Flying;
        ++turnsMade_;
    }
}

float Autoplay::aimHeading(Engine& engine, Vector3 position) const {
    const Vector3 leg = directionOf(targetHeading_);
    const Vector3 right = rightOf(leg);
    // The new leg's centre line runs swingRadius from the anchor, on the outside of the turn.
    const float offCentre = Vector3::Dot(position - anchor_, right) + turnSign_ * swingRadius;
    // The bot aims at the point of the centre line abeam of the next turn's anchor, where it will press next.
    const float toNextTurn = nextTurnAlong(engine, position, anchor_, targetHeading_, turnSign_);
    const float distance = std::isfinite(toNextTurn) ? toNextTurn : aimDistance;
    const float aim = std::clamp(-std::atan2(offCentre, distance) * Mathf::Rad2Deg, -maxAim, maxAim);
    return targetHeading_ + aim;
}

float Autoplay::nextTurnAlong(Engine& engine, Vector3 from, Vector3 anchor, float legHeading,
                              float turnSign) const {
    const Vector3 leg = directionOf(legHeading);
    const Vector3 right = rightOf(leg);
    // The next turn's anchor lies down the new leg, swingRadius to one side of its centre line.
    float toNextTurn = std::numeric_limits<float>::infinity();
    engine.scene().forEachObjectOfType<Enemy>([&](const Enemy& enemy) {
        const Vector3 next = flat(enemy.transform().position());
        const float along = Vector3::Dot(next - from, leg);
        const float beside = Vector3::Dot(next - anchor, right) + turnSign * swingRadius;
        if (along > swingRadius && std::abs(std::abs(beside) - swingRadius) < 1.0f) {
            toNextTurn = std::min(toNextTurn, along);
        }
    });
    return toNextTurn;
}

bool Autoplay::worthSwingingWide(Engine& engine, Vector3 anchor, Vector3 leg, float side,
                                 float turnSign) const {
    // Only from the centre line, where a late press gives a known wide swing.
    if (std::abs(std::abs(side) - swingRadius) > 1.0f) {
        return false;
    }
    const float newHeading = snapToTrack(yawOf(leg) + 90.0f * turnSign);
    const Vector3 newLeg = directionOf(newHeading);
    // Where the turn ends on the new leg's centre line: abeam of the anchor, on the side the rocket came
    // from.
    const Vector3 turnEnd = anchor + leg * swingRadius;
    if (nextTurnAlong(engine, turnEnd, anchor, newHeading, turnSign) < wideRoom) {
        return false;
    }
    bool crystalOnTheWay = false;
    engine.scene().forEachWithTag("PlusCrystal", [&](const GameObject& crystal) {
        const Vector3 offset = flat(crystal.transform().position()) - turnEnd;
        const float along = Vector3::Dot(offset, newLeg);
        const float outside = Vector3::Dot(offset, leg);
        crystalOnTheWay = crystalOnTheWay ||
                          (along >= 0.0f && along <= 2.0f * wideLate && outside >= 1.0f && outside <= 4.5f);
    });
    return crystalOnTheWay;
}

} // namespace orbit::sim
