// The leaderboard screen as the player uses it: what is typed in the name field stays through REFRESH,
// and a name the backend has taken is confirmed on screen.

#include "fakes/FakeGameBackend.h"
#include "online/NameDraft.h"
#include "online/PlayerManager.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "shop/GameScenes.h"

namespace orbit::test {
namespace {

class LeaderboardScreenTest : public GameScenes {
protected:
    void SetUp() override {
        load("Leaderboard");
        frames(2);
    }
    InputField& field() { return component<InputField>("Canvas/NameField"); }
    FakeGameBackend& backend() { return dynamic_cast<FakeGameBackend&>(Services::of(engine()).backend()); }
};

TEST_F(LeaderboardScreenTest, RefreshKeepsWhatIsTypedInTheNameField) {
    field().text = "Kasumi";
    ASSERT_TRUE(click("Canvas/RefreshButton"));
    frames(3);
    EXPECT_EQ(field().text, "Kasumi") << "the reloaded screen has it back";
    EXPECT_EQ(scene().findObject(NameDraft::kMarkerName), nullptr) << "and nothing is left over";

    // A second REFRESH with the field emptied carries the empty text, not the old one.
    field().text.clear();
    ASSERT_TRUE(click("Canvas/RefreshButton"));
    frames(3);
    EXPECT_EQ(field().text, "");
    // Leaving and coming back is not a refresh: the field starts empty.
    field().text = "Draft";
    load("Main");
    frames(2);
    load("Leaderboard");
    frames(2);
    EXPECT_EQ(field().text, "");
}

TEST_F(LeaderboardScreenTest, ANameTheBackendTakesIsConfirmedOnScreen) {
    GameObject& note = object("Canvas/NameSaved");
    field().text = "Ann";
    component<PlayerManager>("PlayerManager").SetPlayerName();
    frames(1);
    EXPECT_FALSE(note.activeSelf()) << "nothing before the backend answers";
    SetPlayerNameResponse refused;
    refused.errorText = "name taken";
    backend().answerName(refused);
    frames(2);
    EXPECT_FALSE(note.activeSelf()) << "a refused name is not confirmed";

    component<PlayerManager>("PlayerManager").SetPlayerName();
    SetPlayerNameResponse ok;
    ok.success = true;
    backend().answerName(ok);
    frames(2);
    ASSERT_TRUE(note.activeSelf());
    EXPECT_EQ(note.getComponent<Text>()->text, "NAME SAVED: Ann");
    play(3.5f);
    EXPECT_FALSE(note.activeSelf()) << "the note goes after a few seconds";
}

} // namespace
} // namespace orbit::test
