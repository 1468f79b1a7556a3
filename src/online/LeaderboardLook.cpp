/*
 * Copies the board's fetch state into the status line on every update and rebuilds the overlay
 * texts that mark the player's entry. It polls the board and holds no state of its own between
 * frames, so a new answer or a changed player id shows at the next update.
 */
#include "online/LeaderboardLook.h"

#include "platform/PreferenceStore.h"
#include "state/PrefKeys.h"

namespace orbit {
namespace {

// Without the empty check, an entry with an empty memberId would match a player who has no id yet.
// The second comparison fits the id PlayerManager stores, which is the numeric id as decimal text.
bool isPlayers(const LeaderboardEntry& entry, const std::string& playerID) {
    return !playerID.empty() && (entry.memberId == playerID || std::to_string(entry.playerId) == playerID);
}

} // namespace

LeaderboardColumns OwnLeaderboardLines(const std::vector<LeaderboardEntry>& entries,
                                       const std::string& playerID) {
    LeaderboardColumns own;
    for (const LeaderboardEntry& entry : entries) {
        if (isPlayers(entry, playerID)) {
            // Formatting the entry through the board's own function gives the same text as the
            // line underneath. The rank comes from the entry, not from its position, so a list of
            // one still reads "2. Ann".
            const LeaderboardColumns line = FormatLeaderboard({entry});
            own.names += line.names;
            own.scores += line.scores;
        } else {
            own.names += "\n";
            own.scores += "\n";
        }
    }
    return own;
}

void LeaderboardLook::Update() {
    const LeaderBoard* shown = board.get();
    if (shown == nullptr) {
        return;
    }
    if (Text* status = StatusLine.get()) {
        switch (shown->fetchState()) {
        case LeaderboardFetch::Waiting:
            status->text = kLeaderboardLoading;
            break;
        case LeaderboardFetch::Failed:
            status->text = kLeaderboardUnreachable;
            break;
        case LeaderboardFetch::Shown:
            status->text = shown->shownEntries().empty() ? kLeaderboardEmpty : "";
            break;
        }
    }
    const LeaderboardColumns own =
        OwnLeaderboardLines(shown->shownEntries(), prefs().getString(keys::kPlayerID));
    if (Text* names = OwnName.get()) {
        names->text = own.names;
    }
    if (Text* scores = OwnScore.get()) {
        scores->text = own.scores;
    }
}

void LeaderboardLook::Describe(TypeBuilder<LeaderboardLook>& type) {
    type.field("board", &LeaderboardLook::board)
        .field("StatusLine", &LeaderboardLook::StatusLine)
        .field("OwnName", &LeaderboardLook::OwnName)
        .field("OwnScore", &LeaderboardLook::OwnScore);
}
ORBIT_REGISTER_COMPONENT(LeaderboardLook);

} // namespace orbit
