#pragma once
/// How the leaderboard screen shows where its list stands: a loading line until the backend answers, then
/// the list, a line saying the board is empty, or a line saying it cannot be reached. The player's own entry
/// is picked out by drawing its line again, in the highlight colour, over both columns: `OwnName` and
/// `OwnScore` sit exactly over `PlayerNames` and `PlayerScores` with the same size and alignment, and hold
/// empty lines for every other entry, so the coloured line lands on the player's own.

#include "online/LeaderBoard.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/Text.h"

#include <string>

namespace orbit {

class LeaderboardLook : public Behaviour {
public:
    Ref<LeaderBoard> board; ///< the board whose fetch this shows
    Ref<Text> StatusLine;   ///< the loading, empty or unreachable line; empty while the list shows
    Ref<Text> OwnName;      ///< the player's line of the names column, the others left blank
    Ref<Text> OwnScore;     ///< the player's line of the scores column, the others left blank

    /// Shows the fetch's state and the player's own entry.
    void Update() override;

    static void Describe(TypeBuilder<LeaderboardLook>& type);
};

/// Shown while the top 10 is on its way.
inline constexpr const char* kLeaderboardLoading = "LOADING...";
/// Shown when the fetch failed.
inline constexpr const char* kLeaderboardUnreachable = "CAN'T REACH THE LEADERBOARD";
/// Shown when the fetch brought no entries.
inline constexpr const char* kLeaderboardEmpty = "NO SCORES YET";

/// The names and scores columns with every line but those of `playerID`'s entries blanked; an empty id
/// matches no entry.
LeaderboardColumns OwnLeaderboardLines(const std::vector<LeaderboardEntry>& entries,
                                       const std::string& playerID);

} // namespace orbit
