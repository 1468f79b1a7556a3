#pragma once
/// Which display names the server holds for a player. The server is the stricter gate beside the game's
/// own exact name filter: a name is valid UTF-8, held in NFC, 1 to 24 characters, shows at least one
/// visible character once invisible and format characters are set aside, and holds no control
/// character, line or paragraph separator, direction control, or pile of combining marks on one letter
/// (each would break or lie about the leaderboard's one-name-per-line columns). A name is banned when it
/// is one of the banned table's written forms, or when its folded skeleton (compatibility- and
/// case-folded, spacing and punctuation removed, look-alike letters mapped) is that of one.

#include <optional>
#include <string>
#include <string_view>

namespace orbit::server {

inline constexpr int kMaxNameCharacters = 24;
/// Combining marks one letter may carry: enough for every written language's stacked accents and
/// vowel signs, far fewer than a name that spills over the lines around it.
inline constexpr int kMaxCombiningMarks = 4;

struct NameRefusal {
    std::string code;    ///< "name_banned" or "name_invalid"
    std::string message; ///< says why, for the player
};

struct CheckedName {
    std::optional<NameRefusal> refusal;
    std::string held; ///< the name as it is stored and shown (NFC), when not refused
};

CheckedName checkName(std::string_view name);

} // namespace orbit::server
