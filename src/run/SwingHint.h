#pragma once
/// Teaches the swing on a new player's first runs. While the rocket flies and the player has swung fewer
/// than `LearnedAfter` full turns (kept in "SwingTurns" across runs), a finger shows on screen over the
/// anchor a press would grab, at the moment a press turns the corner: once that anchor comes abeam of the
/// rocket (no more than `ShowAhead` ahead along its heading, within `ReachSide` to the side). It says "HOLD",
/// and "LET GO" once the rocket, at the rate it turns, would reach the new leg's heading within `LetGoLead`
/// seconds: a player who lets go about then leaves the turn along the new leg. A cable held through
/// `FullTurn` degrees and let go without hitting a wall in the next half second is a full turn. Once the
/// player has learned, the hint and the start screen's `IntroNote` are gone for good.

#include "platform/Color.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Text.h"

namespace orbit {

class GrapplingGun;
class StartUI;
class WallTouch;

class SwingHint : public Behaviour {
public:
    Ref<GrapplingGun> Gun; ///< the run's grapple, whose anchor the hint points at
    Ref<GameObject> Hint;  ///< the finger and its caption, an interface object anchored bottom left
    Ref<Text> Caption;     ///< "HOLD", then "LET GO"
    Color HoldColor{1.0f, 0.85f, 0.35f}; ///< the caption's colour while it says hold
    Color LetGoColor{0.4f, 1.0f, 0.5f};  ///< and while it says let go, so the change catches the eye
    Ref<GameObject> Pulse;     ///< a ring round the finger's tip that pulses while the hint waits for a press
    Ref<GameObject> IntroNote; ///< the start screen's word on the swing, shown until the player has learned
    float LearnedAfter = 3;    ///< full turns after which the hint never shows again
    float ShowAhead = 3.0f;    ///< distance units ahead of the rocket at which the anchor counts as abeam
    float ReachSide = 15;      ///< distance units to the side beyond which an anchor is not the next turn's
    float LetGoLead = 0.3f;    ///< seconds of turning left when the caption says let go
    float FullTurn = 70;       ///< degrees turned on one cable that make a full turn

    void Start() override;
    /// Follows the grapple after this frame's press, release and search.
    void LateUpdate() override;

    /// The player has swung enough full turns to need no hint.
    bool Learned() const;

    static void Describe(TypeBuilder<SwingHint>& type);

private:
    void place(Vector3 world);
    void countTurn();

    Ref<StartUI> startUi;
    Ref<WallTouch> wallTouch;
    bool holding = false;     ///< a cable is out
    float headingAtPress = 0; ///< the rocket's heading when the cable went out, degrees
    float turned = 0;         ///< degrees turned on the cable so far
    float sinceFullTurn = -1; ///< seconds since a full turn's release; negative when none is pending
    float pulseTime = 0;      ///< seconds the hint has been waiting for a press
    Vector3 lastSwung;        ///< where the latest cable went
    bool swungOne = false;    ///< a cable has gone out in this run
    float turnSign = 1;       ///< +1 for a turn to the right, -1 to the left
    float targetHeading = 0;  ///< the heading of the leg the turn leads onto, degrees
    float lastHeading = 0;    ///< the rocket's heading in the previous frame, degrees
    float turnRate = 0;       ///< degrees a second the rocket turns on the cable, smoothed
};

} // namespace orbit
