#pragma once
/// The advert offer's cool-down as the offer components read it from "WaitReward25" and
/// "WatchableFloat" (exact comparisons): it runs from a watched 25-crystal advert until four death-screen
/// restarts have been counted.

#include <string_view>

namespace orbit {

inline constexpr float kNoCoolDown = 0;          ///< "WaitReward25": offers allowed
inline constexpr float kCoolDownRunning = 4;     ///< "WaitReward25": offers withdrawn
inline constexpr float kRestartsPerCoolDown = 4; ///< "WatchableFloat" at which the cool-down ends

/// Logged every frame by each offer component during a cool-down.
inline constexpr std::string_view kCannotWatchLine = "YOU CAN NOT WATCH A AD";

} // namespace orbit
