#pragma once
/// Which display names the server holds for a player. The same banned-name table as the game's own
/// name filter applies (exact written forms); besides, a name is 1 to 24 characters of valid UTF-8
/// without control characters (they would break the leaderboard's one-name-per-line columns), and not
/// only spaces.

#include <optional>
#include <string>
#include <string_view>

namespace orbit::server {

inline constexpr int kMaxNameCharacters = 24;

struct NameRefusal {
    std::string code;    ///< "name_banned" or "name_invalid"
    std::string message; ///< says why, for the player
};

/// nullopt when the name may be held.
std::optional<NameRefusal> checkName(std::string_view name);

} // namespace orbit::server
