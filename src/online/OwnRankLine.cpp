/*
 * Fetches the player's rank and score once per start, keeps them in the component, and rebuilds
 * both texts from them on each update. The request is made once, but the text is rewritten
 * continually because the player's name can arrive or change after the rank has.
 */
#include "online/OwnRankLine.h"

#include "online/PlayerManager.h"
#include "platform/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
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
            // Set before the success test, so a failed request also lets the waiting routine end.
            done.set();
            if (!response.success) {
                log().info("could not fetch own rank" + response.errorText);
                return;
            }
            answered = true;
            rank = response.rank;
            best = response.score;
            // Writes the line at once instead of leaving it to the next update.
            Update();
        });
    co_await done.wait();
}

void OwnRankLine::Update() {
    if (!answered) {
        return;
    }
    // With shownAbove at 10, rank 10 gives false and rank 11 gives true; rank 0 also gives false,
    // which blanks both texts.
    const bool belowTheTop = rank > shownAbove;
    const PlayerManager* manager = scene().findObjectOfType<PlayerManager>();
    const std::string who = manager != nullptr && !manager->ShownName.empty() ? manager->ShownName + " (YOU)"
                                                                              : std::string("YOU");
    if (Text* name = RankName.get()) {
        name->text = belowTheTop ? std::to_string(rank) + ". " + who + "\n" : "";
    }
    if (Text* score = RankScore.get()) {
        score->text = belowTheTop ? std::to_string(best) + "\n" : "";
    }
}

void OwnRankLine::Describe(TypeBuilder<OwnRankLine>& type) {
    type.field("RankName", &OwnRankLine::RankName)
        .field("RankScore", &OwnRankLine::RankScore)
        .field("leaderboardID", &OwnRankLine::leaderboardID)
        .field("shownAbove", &OwnRankLine::shownAbove);
}
ORBIT_REGISTER_COMPONENT(OwnRankLine);

} // namespace orbit
