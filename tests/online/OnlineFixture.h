/*
 * Gives online tests a loaded scene whose components talk to a fake backend, plus short ways to
 * reach them. A test normally changes a component or answers a waiting request, runs frames so the
 * reply is handled, and then reads texts, preferences or log lines. SetUp leaves the guest session
 * asked for but unanswered, so each test decides how it ends. Derived fixtures can load another
 * scene and still use the helpers, as long as it has the objects those helpers look up.
 */
#pragma once
// A small scene with the run's score holder, a player manager and a leaderboard with its two columns and
// the name field, on the fake backend.

#include "fakes/FakeGameBackend.h"
#include "online/LeaderBoard.h"
#include "online/PlayerManager.h"
#include "platform/services/Services.h"
#include "run/PointTrigger.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace orbit::test {

// Both columns start with a visible text, so a test can tell a column that was left alone from one
// that was filled with an empty board.
inline constexpr const char* kOnlineScene = R"({
  "objects": [
    { "name": "Holder", "components": [ { "type": "PointTrigger" } ] },
    { "name": "Online", "components": [
        { "type": "LeaderBoard", "PlayerNames": "Canvas/Names", "PlayerScores": "Canvas/Scores" },
        { "type": "PlayerManager", "leaderboard": "Online", "PlayerInputField": "Canvas/Name", "ScriptHolder": "Holder" } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Names", "components": [ { "type": "UiRect" }, { "type": "Text", "text": "from the scene" } ] },
        { "name": "Scores", "components": [ { "type": "UiRect" }, { "type": "Text", "text": "from the scene" } ] },
        { "name": "Name", "components": [ { "type": "UiRect" }, { "type": "InputField" } ] } ] }
  ]
})";

class OnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixture.load("Online", kOnlineScene);
        fixture.frames(1); // Start: the guest session is asked for
    }

    // Looks the backend up through the engine's services, so a test answers the same object that
    // the components send their requests to.
    FakeGameBackend& backend() {
        auto* fake = dynamic_cast<FakeGameBackend*>(&Services::of(fixture.engine()).backend());
        EXPECT_NE(fake, nullptr);
        return *fake;
    }
    // Searched anew on each call, so it finds the current scene's component after a reload; a
    // reference kept from before the reload should not be used. The scene must hold a
    // PlayerManager, since the result is dereferenced unchecked.
    PlayerManager& manager() { return *fixture.scene().findObjectOfType<PlayerManager>(); }
    PointTrigger& points() { return *fixture.scene().findObjectOfType<PointTrigger>(); }
    // Returns a copy, so the value stays usable after later frames change the text or a load
    // replaces the object.
    std::string text(const char* path) {
        return fixture.scene().findObject(path)->getComponent<Text>()->text;
    }
    InputField& nameField() { return *fixture.scene().findObject("Canvas/Name")->getComponent<InputField>(); }
    std::size_t logCount(std::string_view line) { return fixture.engine().log().count(line); }

    static GuestSessionResponse session(bool success, std::int32_t playerId = 0, std::string error = {}) {
        GuestSessionResponse response;
        response.success = success;
        response.playerId = playerId;
        response.errorText = std::move(error);
        return response;
    }
    // The name is optional because absent and empty differ on the board: an empty name is replaced
    // by the player id, while an absent one leaves just the rank, as in "3. ".
    static LeaderboardEntry entry(std::int32_t rank, std::optional<std::string> name, std::int32_t score,
                                  std::int32_t playerId = 0) {
        LeaderboardEntry e;
        e.rank = rank;
        e.playerName = std::move(name);
        e.score = score;
        e.playerId = playerId;
        return e;
    }

    EngineFixture fixture;
};

} // namespace orbit::test
