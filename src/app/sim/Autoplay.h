#pragma once
/// The bot that plays a run in the headless runner: it presses when a turn's
/// anchor lies ahead and releases once the rocket heads down the next leg of
/// the track. It plays through the same input the player uses.

#include <cstdint>

namespace orbit {

class Engine;

namespace sim {

class Autoplay {
public:
    /// Distance ahead of the rocket (along its heading) at which the bot fires at a turn's anchor.
    float pressAhead = 9.0f;
    /// How far the heading may still be from the next leg's direction when the bot lets go, in degrees.
    float releaseWithin = 12.0f;

    /// Looks at the rocket and feeds a press or a release before the next frame.
    void beforeFrame(Engine& engine);

private:
    enum class State { Flying, Holding };
    State state_ = State::Flying;
    float targetHeading_ = 0; ///< yaw in degrees the rocket should reach (0 = +Z, 90 = +X)
    std::uint64_t lastPressFrame_ = 0;
};

} // namespace sim
} // namespace orbit
