#pragma once
/// The player's own place under the top 10: when the scene starts it asks the backend for the player's
/// rank and best score on the game's leaderboard and, when the player is not among the first 10, shows
/// them as one more line of the two columns, naming the player as the list does ("57. GUEST-3F1C0A (YOU)"
/// beside the score, "57. YOU" before the session has said who they are). In the top 10, or with no score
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
    /// Writes the line with the name the player manager holds now.
    void Update() override;

    static void Describe(TypeBuilder<OwnRankLine>& type);

private:
    Routine FetchOwnRankRoutine();

    std::int32_t leaderboardID = 9904;
    std::int32_t shownAbove = 10; ///< the top list's length; ranks up to this are in it already
    bool answered = false;        ///< a successful answer has come
    std::int32_t rank = 0;        ///< its rank
    std::int32_t best = 0;        ///< its score
};

} // namespace orbit
