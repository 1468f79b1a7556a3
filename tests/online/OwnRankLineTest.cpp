// The shipped leaderboard screen's line for the player's own place under the top 10.

#include "fakes/FakeGameBackend.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace orbit::test {
namespace {

// Plays the shipped leaderboard in a fresh engine for each row, answers its own-rank request
// through the fake backend and reads the two texts under Canvas/OwnRank. The first test varies the
// answer to find which ranks get a line at all. The second keeps the rank at 57 and lets the
// session answer come later, so the name has to enter a line that is already drawn. Both run one
// frame after loading, before answering, and two frames after each answer before reading the
// texts.
struct Case {
    const char* what;
    bool success;
    std::int32_t rank;
    std::int32_t score;
    const char* name;  ///< the names column's extra line afterwards
    const char* shown; ///< the scores column's extra line afterwards
};

TEST(OwnRankLine, ShowsThePlayersPlaceOnlyWhenItIsBelowTheTopTen) {
    // Ranks 10 and 11 sit on either side of the limit: 11 gives "11. YOU\n", 10 leaves both
    // columns empty. Rank 0 comes with success set, so a blank line there has to follow from the
    // rank and not from a failure.
    const Case cases[] = {
        {"below the top", true, 57, 1234, "57. YOU\n", "1234\n"},
        {"just below", true, 11, 90, "11. YOU\n", "90\n"},
        {"in the top 10", true, 10, 95, "", ""},
        {"no score yet", true, 0, 0, "", ""},
        {"request failed", false, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        test::addTestSystems(engine);
        ASSERT_TRUE(engine.scenes().loadNow("Leaderboard"));
        engine.frame(1.0f / 60);
        auto& backend = dynamic_cast<FakeGameBackend&>(Services::of(engine).backend());
        // Comparing the whole vector also fails on a second request, not just on a different
        // argument.
        ASSERT_EQ(backend.ownRankRequests(), std::vector<std::int32_t>{9904});
        OwnRankResponse response;
        response.success = c.success;
        response.rank = c.rank;
        response.score = c.score;
        response.errorText = c.success ? "" : "Couldn't connect to server";
        backend.answerOwnRank(response);
        engine.frame(1.0f / 60);
        engine.frame(1.0f / 60);
        EXPECT_EQ(engine.scene().findObject("Canvas/OwnRank/Name")->getComponent<Text>()->text, c.name);
        EXPECT_EQ(engine.scene().findObject("Canvas/OwnRank/Score")->getComponent<Text>()->text, c.shown);
        // The message and the error text are joined without a separator. The rows that succeed but
        // show nothing must not log it either.
        EXPECT_EQ(engine.log().count("could not fetch own rankCouldn't connect to server"),
                  c.success ? 0u : 1u);
    }
}

TEST(OwnRankLine, NamesThePlayerAsTheListDoes) {
    struct Named {
        const char* what;
        const char* heldName;
        const char* line;
    };
    // With an empty name the label is GUEST- plus the first six characters of publicUid in
    // capitals: 3f1c0a9be2d47a10 becomes GUEST-3F1C0A.
    for (const Named& c : {Named{"a guest with no name", "", "57. GUEST-3F1C0A (YOU)\n"},
                           Named{"a player with a name", "Kasumi", "57. Kasumi (YOU)\n"}}) {
        SCOPED_TRACE(c.what);
        Engine engine;
        test::addTestSystems(engine);
        ASSERT_TRUE(engine.scenes().loadNow("Leaderboard"));
        engine.frame(1.0f / 60);
        auto& backend = dynamic_cast<FakeGameBackend&>(Services::of(engine).backend());
        OwnRankResponse rank;
        rank.success = true;
        rank.rank = 57;
        rank.score = 1234;
        backend.answerOwnRank(rank);
        engine.frame(1.0f / 60);
        engine.frame(1.0f / 60);
        // Held by reference across the session answer, so the later check reads the same Text
        // component after its text has changed.
        const Text& line = *engine.scene().findObject("Canvas/OwnRank/Name")->getComponent<Text>();
        EXPECT_EQ(line.text, "57. YOU\n") << "before the session has said who the player is";
        GuestSessionResponse session;
        session.success = true;
        session.playerId = 7;
        session.publicUid = "3f1c0a9be2d47a10";
        session.name = c.heldName;
        // The rank is not answered a second time; the line has to be rebuilt from the rank
        // received earlier.
        backend.answerSession(session);
        engine.frame(1.0f / 60);
        engine.frame(1.0f / 60);
        EXPECT_EQ(line.text, c.line);
    }
}

} // namespace
} // namespace orbit::test
