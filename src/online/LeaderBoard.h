#pragma once
/// The game's one online leaderboard (id 9904): submits a run's score under
/// the player's backend id and shows the top 10 as two aligned text columns,
/// "rank. name" on the left and scores on the right. Its routines are run by
/// PlayerManager; it does nothing by itself.

#include "platform/scene/Reflection.h"
#include "platform/services/GameBackend.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbit {

/// Where the top-10 fetch stands, for the board's look: waiting for the answer, answered with a list,
/// or failed.
enum class LeaderboardFetch { Waiting, Shown, Failed };

class LeaderBoard : public Behaviour {
public:
    Ref<Text> PlayerNames;  ///< one line per entry: rank, ". ", then the name (or the numeric id)
    Ref<Text> PlayerScores; ///< one line per entry: the score

    /// Submits a whole-number score under "PlayerID"; ends when the backend has answered.
    Routine SubmitScoreRoutine(std::int32_t scoreToUpload);
    /// Fetches the top 10 and fills the columns on success; ends when the backend has answered.
    Routine FetchTopHighscoresRoutine();

    /// Waiting from the start of a fetch until its answer, then Shown or Failed.
    LeaderboardFetch fetchState() const { return fetchState_; }
    /// The entries of the last successful fetch, in the backend's order.
    const std::vector<LeaderboardEntry>& shownEntries() const { return shownEntries_; }

    static void Describe(TypeBuilder<LeaderBoard>& type);

private:
    std::int32_t leaderboardID = 9904;
    LeaderboardFetch fetchState_ = LeaderboardFetch::Waiting;
    std::vector<LeaderboardEntry> shownEntries_;
};

/// The two column texts for a list of entries, each line ending with "\n".
struct LeaderboardColumns {
    std::string names;
    std::string scores;
};
/// Places the board asks the server for, and the most it shows whatever the answer holds.
inline constexpr std::int32_t kLeaderboardPlaces = 10;
/// The longest name shown, in characters (the server accepts no longer ones).
inline constexpr std::size_t kShownNameCharacters = 24;
/// The first `kLeaderboardPlaces` entries, names as ShownPlayerName gives them.
LeaderboardColumns FormatLeaderboard(const std::vector<LeaderboardEntry>& entries);
/// A name as one line of the board: control characters (line breaks among them) taken out, and cut after
/// `kShownNameCharacters` characters without splitting one.
std::string ShownPlayerName(std::string_view name);

} // namespace orbit
