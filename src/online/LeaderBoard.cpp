/*
 * Submits scores to the backend leaderboard and turns the list it sends back into two texts whose
 * lines pair up row by row. Both routines hand the backend a callback and then wait on a flag that
 * the callback sets, so a caller awaiting them goes on only after the answer. The fetch's callback
 * also keeps the state and the entries, which LeaderboardLook reads through the accessors on its
 * updates.
 */
#include "online/LeaderBoard.h"

#include "platform/scene/Engine.h"
#include "platform/services/CompletionFlag.h"
#include "platform/services/Services.h"
#include "state/PrefKeys.h"

#include <algorithm>
#include <span>

namespace orbit {

// Works byte by byte on UTF-8. The control bytes tested first are below 0x80 and so cannot be part
// of a longer character. A name made of nothing but control characters comes back empty, which
// FormatLeaderboard answers with the numeric id.
std::string ShownPlayerName(std::string_view name) {
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < name.size(); ++at) {
        const auto byte = static_cast<unsigned char>(name[at]);
        if (byte < 0x20 || byte == 0x7F) {
            continue;
        }
        // U+0080..U+009F, the second set of control characters, are 0xC2 0x80..0x9F in UTF-8.
        if (byte == 0xC2 && at + 1 < name.size()) {
            const auto next = static_cast<unsigned char>(name[at + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                ++at;
                continue;
            }
        }
        // Continuation bytes have the form 10xxxxxx: of the two bytes of "é", 0xC3 0xA9, only the
        // first counts. The loop stops at the first byte of character 25, so character 24 keeps
        // all its bytes.
        const bool startsCharacter = (byte & 0xC0) != 0x80;
        if (startsCharacter && ++characters > kShownNameCharacters) {
            break;
        }
        shown += name[at];
    }
    return shown;
}

LeaderboardColumns FormatLeaderboard(const std::vector<LeaderboardEntry>& entries) {
    LeaderboardColumns columns;
    const std::size_t shown = std::min(entries.size(), static_cast<std::size_t>(kLeaderboardPlaces));
    for (const LeaderboardEntry& entry : std::span(entries).first(shown)) {
        columns.names += std::to_string(entry.rank) + ". ";
        if (entry.playerName.has_value()) {
            // An empty name shows the numeric id; an entry that came with no name at all shows nothing.
            const std::string name = ShownPlayerName(*entry.playerName);
            columns.names += name.empty() ? std::to_string(entry.playerId) : name;
        }
        // Written even when the entry has no name, as the two columns line up only by line count:
        // rank 3 without a name and with score 120 gives "3. " beside "120".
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
                                                     // Set after a failure too, or the wait below would
                                                     // not end.
                                                     done.set();
                                                 });
    co_await done.wait();
}

Routine LeaderBoard::FetchTopHighscoresRoutine() {
    CompletionFlag done;
    // A repeated fetch goes back to Waiting but keeps the previous entries and column texts, and a
    // failure leaves them as well.
    fetchState_ = LeaderboardFetch::Waiting;
    Services::of(engine()).backend().listLeaderboard(
        leaderboardID, kLeaderboardPlaces, *this, [this, done](const ListLeaderboardResponse& response) {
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
