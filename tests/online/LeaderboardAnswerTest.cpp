// The shipped leaderboard screen given a server answer with more entries than it asked for and names no
// player could have typed: it shows the top 10, one line each.

#include "fakes/FakeGameBackend.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"
#include "support/TestEngine.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace orbit::test {
namespace {

// Loads the shipped "Leaderboard" scene into an engine, answers the guest session and then the
// list request through the fake backend, and reads the two text columns back. The order matters:
// the list request is only there to check and answer once the session reply has been handled. The
// request asks for 10 entries while the answer carries 40, so both the row limit and the name
// clean-up are seen in the final text.
TEST(LeaderboardAnswer, ShowsAtMostTheTopTenWithEachNameOnOneShortLine) {
    Engine engine;
    test::addTestSystems(engine);
    ASSERT_TRUE(engine.scenes().loadNow("Leaderboard"));
    engine.frame(1.0f / 60);
    auto& backend = dynamic_cast<FakeGameBackend&>(Services::of(engine).backend());
    GuestSessionResponse session;
    session.success = true;
    session.playerId = 1;
    backend.answerSession(session);
    engine.frame(1.0f / 60);
    engine.frame(1.0f / 60);
    ASSERT_EQ(backend.listRequests().size(), 1u);
    EXPECT_EQ(backend.listRequests()[0].count, 10);

    ListLeaderboardResponse listed;
    listed.success = true;
    for (std::int32_t place = 1; place <= 40; ++place) {
        LeaderboardEntry entry;
        entry.rank = place;
        entry.playerId = place;
        entry.score = 1000 - place;
        // The line feed and carriage return are dropped and the rest is cut to 24 characters:
        // "Linebreak" takes 9, so 15 of the 100 z's remain. The "1. " prefix does not count
        // towards the limit.
        entry.playerName = "Line\nbreak\r" + std::string(100, 'z');
        listed.entries.push_back(entry);
    }
    backend.answerList(listed);
    engine.frame(1.0f / 60);
    engine.frame(1.0f / 60);

    const std::string names = engine.scene().findObject("Canvas/Board/Names")->getComponent<Text>()->text;
    const std::string scores = engine.scene().findObject("Canvas/Board/Scores")->getComponent<Text>()->text;
    // Every row ends in one line feed, so the count is the number of rows; a break surviving
    // inside a name would push it above 10.
    EXPECT_EQ(std::count(names.begin(), names.end(), '\n'), 10);
    EXPECT_EQ(std::count(scores.begin(), scores.end(), '\n'), 10);
    EXPECT_EQ(names.substr(0, names.find('\n')), "1. Linebreak" + std::string(15, 'z'));
    // The text ends in a line feed, so the search starts before it, at size - 2, to find the end
    // of the ninth row. What follows is the tenth score, 1000 - 10 = 990.
    EXPECT_EQ(scores.substr(scores.rfind('\n', scores.size() - 2) + 1), "990\n");
}

} // namespace
} // namespace orbit::test
