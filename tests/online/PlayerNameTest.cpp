// Setting the display name: refused names never leave the game; the reply is judged on the field's
// current text.

#include "online/OnlineFixture.h"

namespace orbit::test {
namespace {

TEST_F(OnlineTest, ABannedNameBecomesUnableAndIsNotSent) {
    for (const char* name : {"fuck", "N|GG@", "c0ck", "Hitler"}) {
        nameField().text = name;
        manager().SetPlayerName();
        EXPECT_EQ(nameField().text, "Unable") << name;
    }
    EXPECT_TRUE(backend().namesSet().empty());
}

TEST_F(OnlineTest, AnAllowedNameIsSentAsTypedAndItsOutcomeLogged) {
    nameField().text = " Ann ";
    manager().SetPlayerName();
    nameField().text = "FuCk"; // not one of the listed written forms
    manager().SetPlayerName();
    ASSERT_EQ(backend().namesSet(), (std::vector<std::string>{" Ann ", "FuCk"}));

    SetPlayerNameResponse ok;
    ok.success = true;
    SetPlayerNameResponse failed;
    failed.errorText = "name taken";
    backend().answerName(ok);
    backend().answerName(failed);
    fixture.frames(1);
    EXPECT_EQ(logCount("succesfully set player name"), 1u);
    EXPECT_EQ(logCount("could not set player namename taken"), 1u);
}

TEST_F(OnlineTest, AReplyLooksAtTheTextTheFieldHoldsWhenItArrives) {
    nameField().text = "Ann";
    manager().SetPlayerName();
    nameField().text = "fag"; // edited while the reply was under way
    SetPlayerNameResponse ok;
    ok.success = true;
    backend().answerName(ok);
    fixture.frames(1);
    EXPECT_EQ(nameField().text, "Unable");
    EXPECT_EQ(logCount("succesfully set player name"), 0u);
}

} // namespace
} // namespace orbit::test
