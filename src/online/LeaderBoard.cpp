#include "online/LeaderBoard.h"

#include "platform/scene/Engine.h"
#include "platform/services/CompletionFlag.h"
#include "platform/services/Services.h"
#include "state/PrefKeys.h"

namespace orbit {

LeaderboardColumns FormatLeaderboard(const std::vector<LeaderboardEntry>& entries) {
    LeaderboardColumns columns;
    for (const LeaderboardEntry& entry : entries) {
        columns.names += std::to_string(entry.rank) + ". ";
        if (entry.playerName.has_value()) {
            // An empty name shows the numeric id; an entry that came with no name at all shows nothing.
            columns.names += entry.playerName->empty() ? std::to_string(entry.playerId) : *entry.playerName;
        }
        columns.names += "\n";
        columns.scores += std::to_string(entry.score) + "\n";
    }
    return columns;
}

Routine LeaderBoard::SubmitScoreRoutine(std::int32_t scoreToUpload) {
    CompletionFlag done;
    const std::string playerID = prefs().getString(keys::kPlayerID);
    Services::of(engine()).backend().submitScore(leaderboardID, playerID, scoreToUpload, *this,
                                                 [this, done](const SubmitScoreResponse& response) {
                                                     if (response.success) {
                                                         log().info("Succesfully uploaded score");
                                                     } else {
                                                         log().info("Failed" + response.errorText);
                                                     }
                                                     done.set();
                                                 });
    co_await done.wait();
}

Routine LeaderBoard::FetchTopHighscoresRoutine() {
    CompletionFlag done;
    fetchState_ = LeaderboardFetch::Waiting;
    Services::of(engine()).backend().listLeaderboard(
        leaderboardID, 10, *this, [this, done](const ListLeaderboardResponse& response) {
            if (!response.success) {
                log().info("failed" + response.errorText);
                fetchState_ = LeaderboardFetch::Failed;
                done.set();
                return;
            }
            const LeaderboardColumns columns = FormatLeaderboard(response.entries);
            fetchState_ = LeaderboardFetch::Shown;
            shownEntries_ = response.entries;
            done.set();
            if (Text* names = PlayerNames.get()) {
                names->text = columns.names;
            }
            if (Text* scores = PlayerScores.get()) {
                scores->text = columns.scores;
            }
        });
    co_await done.wait();
}

void LeaderBoard::Describe(TypeBuilder<LeaderBoard>& type) {
    type.field("PlayerNames", &LeaderBoard::PlayerNames)
        .field("PlayerScores", &LeaderBoard::PlayerScores)
        .field("leaderboardID", &LeaderBoard::leaderboardID);
}
ORBIT_REGISTER_COMPONENT(LeaderBoard);

} // namespace orbit
