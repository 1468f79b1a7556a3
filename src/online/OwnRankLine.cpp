/*
 * Asks the backend once per scene start for the player's rank, and writes or clears the extra line
 * when the answer comes.
 */
#include "online/OwnRankLine.h"

#include "platform/Log.h"
#include "platform/scene/Engine.h"
#include "platform/services/CompletionFlag.h"
#include "platform/services/Services.h"

namespace orbit {

void OwnRankLine::Start() {
    startRoutine(FetchOwnRankRoutine());
}

Routine OwnRankLine::FetchOwnRankRoutine() {
    CompletionFlag done;
    Services::of(engine()).backend().fetchOwnRank(
        leaderboardID, *this, [this, done](const OwnRankResponse& response) {
            // Set before the checks so that the early return on failure also ends the wait.
            done.set();
            if (!response.success) {
                log().info("could not fetch own rank" + response.errorText);
                return;
            }
            // With shownAbove at 10, rank 10 clears both texts and rank 11 shows "11. YOU". The
            // value is separate from kLeaderboardPlaces, so a change to the board's length has to
            // be made in both.
            const bool belowTheTop = response.rank > shownAbove;
            if (Text* name = RankName.get()) {
                name->text = belowTheTop ? std::to_string(response.rank) + ". YOU\n" : "";
            }
            if (Text* score = RankScore.get()) {
                score->text = belowTheTop ? std::to_string(response.score) + "\n" : "";
            }
        });
    co_await done.wait();
}

void OwnRankLine::Describe(TypeBuilder<OwnRankLine>& type) {
    type.field("RankName", &OwnRankLine::RankName)
        .field("RankScore", &OwnRankLine::RankScore)
        .field("leaderboardID", &OwnRankLine::leaderboardID)
        .field("shownAbove", &OwnRankLine::shownAbove);
}
ORBIT_REGISTER_COMPONENT(OwnRankLine);

} // namespace orbit
