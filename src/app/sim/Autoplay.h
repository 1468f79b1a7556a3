#pragma once
/// The bot that plays a run in the headless runner. It plays as a player would, through the same taps:
/// it taps its way to the start button and taps it, then holds the screen as the rocket comes abeam of a
/// turn's anchor planet and lets go when the rocket heads down the next leg, aimed so that it reaches the
/// next turn on the corridor's centre line. When a crystal waits at a turn's exit, outside the centre line,
/// and the next turn is far enough on, it presses late and swings wide through it. It uses only what a
/// player sees: the screen, the rocket's pose, the anchor planets and the shown crystals; it never moves an
/// object.
///
/// The track only runs along +Z, +X and -X, and every turn's anchor sits `swingRadius` from the centre
/// lines of both legs it joins, on the inside of the turn; that is where the bot expects the corridors.

#include "platform/Vector2.h"
#include "platform/Vector3.h"

namespace orbit {

class Engine;
class Input;

namespace sim {

class Autoplay {
public:
    /// How far an anchor sits from the centre lines of the two legs of its turn (units).
    float swingRadius = 6.0f;
    /// The bot presses once the anchor is no more than this far ahead of the rocket (units).
    float pressAhead = 0.0f;
    /// How long the rocket coasts on turning after the cable is gone, at the rate it turned at (seconds):
    /// the bot lets go this much early. About 1 / the body's angular drag.
    float releaseLead = 0.0667f;
    /// Largest angle off the new leg the bot aims at when it lets go (degrees).
    float maxAim = 12.0f;
    /// Where the bot aims when no next turn is in sight: this far down the new leg's centre line (units).
    float aimDistance = 40.0f;

    /// How far past a turn's anchor the bot presses when it swings wide for a crystal at the turn's exit
    /// (units); a later press swings further out.
    float wideLate = 3.5f;
    /// The bot swings wide only when the next turn lies at least this far down the new leg (units), so it
    /// has room to come back to the centre line.
    float wideRoom = 16.0f;

    /// Looks at the game and feeds a tap, a press or a release before the next frame.
    void beforeFrame(Engine& engine);
    /// Turns flown so far: swings round an anchor planet that the bot let go of.
    int turnsMade() const { return turnsMade_; }

private:
    enum class State { Flying, Holding };

    /// Taps the start button while the start screen is up (first the menu's PLAY while the menu covers
    /// it); true while it does.
    bool tapStart(Engine& engine, Input& input);
    void fly(Engine& engine, Input& input, Vector3 position, float heading);
    void hold(Engine& engine, Input& input, Vector3 position, float heading);
    /// The heading (yaw, degrees) to leave the current turn on, aimed at the next turn's press point.
    float aimHeading(Engine& engine, Vector3 position) const;
    /// How far down the leg with the given heading, from `from`, the next turn's anchor lies (infinite when
    /// none is in sight); `anchor` and `turnSign` are those of the turn that leads onto the leg.
    float nextTurnAlong(Engine& engine, Vector3 from, Vector3 anchor, float legHeading, float turnSign) const;
    /// Whether a shown crystal sits at the exit of the turn round `anchor` and the bot can swing wide for it
    /// safely: from the centre line, with room after the turn.
    bool worthSwingingWide(Engine& engine, Vector3 anchor, Vector3 leg, float side, float turnSign) const;

    State state_ = State::Flying;
    bool startPressed_ = false;
    Vector2 tapAt_;           ///< where the start tap went down
    Vector3 anchor_;          ///< the anchor of the turn being flown (or the last one)
    bool haveAnchor_ = false; ///< anchor_ holds a turn's anchor
    float turnSign_ = 0;      ///< +1 for a right turn, -1 for a left one
    float targetHeading_ = 0; ///< yaw of the new leg, degrees (0 = +Z, 90 = +X)
    float lastHeading_ = 0;   ///< yaw seen on the previous frame
    float turnPerStep_ = 0;   ///< the rocket's latest turn in one physics step, degrees
    int turnsMade_ = 0;
};

} // namespace sim
} // namespace orbit
