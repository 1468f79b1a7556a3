#pragma once
/// The player's own place under the top 10: when the scene starts it asks the backend for the player's
/// rank and best score on the game's leaderboard and, when the player is not among the first 10, shows
/// them as one more line of the two columns ("57. YOU" beside the score). In the top 10, or with no score
/// yet, the line stays empty; a failed request is logged and leaves the line as it was.

#include "platform/scene/Reflection.h"
#include "platform/ui/Text.h"

#include <cstdint>

namespace orbit {

class OwnRankLine : public Behaviour {
public:
    Ref<Text> RankName;  ///< the names column's extra line: the rank, ". " and "YOU"
    Ref<Text> RankScore; ///< the scores column's extra line: the best score

    void Start() override;

    static void Describe(TypeBuilder<OwnRankLine>& type);

private:
    Routine FetchOwnRankRoutine();

    std::int32_t leaderboardID = 9904;
    std::int32_t shownAbove = 10; ///< the top list's length; ranks up to this are in it already
};

} // namespace orbit
