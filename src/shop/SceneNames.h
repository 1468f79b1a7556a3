#pragma once
/// The scenes the menu buttons load by a fixed name. The shops and the leaderboard are reached through
/// transition objects whose target is scene data instead.

#include <string_view>

namespace orbit::scenes {

inline constexpr std::string_view kMain = "Main";             ///< menu, start screen and run
inline constexpr std::string_view kHapticFB = "HapticFB";     ///< the run's own feedback, one button each
inline constexpr std::string_view kHapticTest = "HapticTest"; ///< every vibration pattern of the device

} // namespace orbit::scenes
