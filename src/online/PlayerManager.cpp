/*
 * Runs the player's session in order: Start logs in and then fetches the top scores, while Update
 * mirrors the run's points into `score`, which DieRoutine later submits. Backend replies arrive in
 * callbacks that write the name fields other components read. A login fills ShownName only; a
 * confirmed rename fills SavedName as well.
 */
#include "online/PlayerManager.h"

#include "online/BannedNames.h"
#include "online/LeaderBoard.h"
#include "platform/SaturatingCast.h"
#include "platform/scene/Engine.h"
#include "platform/services/CompletionFlag.h"
#include "platform/services/Services.h"
#include "run/PointTrigger.h"
#include "state/PrefKeys.h"

#include <cctype>
#include <cmath>

namespace orbit {

void PlayerManager::Start() {
    startRoutine(SetupRoutine());
}

void PlayerManager::Update() {
    GameObject* holder = ScriptHolder.get();
    const PointTrigger* points = holder != nullptr ? holder->getComponent<PointTrigger>() : nullptr;
    // With no PointTrigger to read, both score fields keep their last values.
    if (points == nullptr) {
        return;
    }
    Afloat = points->PointScore;
    score = SaturatingCast<std::int32_t>(Afloat);
}

Routine PlayerManager::SetupRoutine() {
    // The board is fetched only after the login reply. The reply sets the flag on failure too, so
    // a refused session still leads to the fetch.
    co_await LoginRoutine();
    if (LeaderBoard* board = leaderboard.get()) {
        co_await board->FetchTopHighscoresRoutine();
    }
}

Routine PlayerManager::LoginRoutine() {
    CompletionFlag done;
    Services::of(engine()).backend().startGuestSession(
        *this, [this, done](const GuestSessionResponse& response) {
            if (response.success) {
                log().info("Player was logged in");
                prefs().setString(keys::kPlayerID, std::to_string(response.playerId));
                // A nameless session falls back to the guest form, which is itself empty when the
                // public id is.
                ShownName = response.name.empty() ? GuestName(response.publicUid) : response.name;
            } else {
                log().info("Could not start session");
            }
            done.set();
        });
    co_await done.wait();
}

bool PlayerManager::refuseBannedName() {
    InputField* field = PlayerInputField.get();
    // A missing field counts as not banned, so SetPlayerName checks for the field itself before
    // reading its text.
    if (field == nullptr || !IsBannedName(field->text)) {
        return false;
    }
    field->text = "Unable";
    return true;
}

void PlayerManager::SetPlayerName() {
    InputField* field = PlayerInputField.get();
    if (field == nullptr) {
        return;
    }
    // The filter runs before sending: a banned name never reaches the public leaderboard.
    if (refuseBannedName()) {
        return;
    }
    // `sent` copies the text at the time of the request, so later typing cannot change which name
    // is recorded as confirmed.
    Services::of(engine()).backend().setPlayerName(
        field->text, *this, [this, sent = field->text](const SetPlayerNameResponse& response) {
            // The field may have been edited while the reply was
            // under way; its current text is the one checked.
            if (refuseBannedName()) {
                return;
            }
            if (response.success) {
                log().info("succesfully set player name");
                SavedName = sent;
                ShownName = sent;
            } else {
                log().info("could not set player name" + response.errorText);
            }
        });
}

std::string PlayerManager::GuestName(const std::string& publicUid) {
    if (publicUid.empty()) {
        return "";
    }
    // A public id of 3f1c0a9b gives GUEST-3F1C0A; an id shorter than six characters is used whole.
    std::string name = "GUEST-" + publicUid.substr(0, 6);
    for (char& c : name) {
        // toupper needs a value in the unsigned char range; passing a negative char directly would
        // be undefined behaviour.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

void PlayerManager::DieButton() {
    startRoutine(DieRoutine());
}

Routine PlayerManager::DieRoutine() {
    if (LeaderBoard* board = leaderboard.get()) {
        // Passes the whole number Update last stored, not the fraction kept in Afloat.
        co_await board->SubmitScoreRoutine(score);
    }
}

void PlayerManager::Describe(TypeBuilder<PlayerManager>& type) {
    type.field("leaderboard", &PlayerManager::leaderboard)
        .field("score", &PlayerManager::score)
        .field("PlayerInputField", &PlayerManager::PlayerInputField)
        .field("ScriptHolder", &PlayerManager::ScriptHolder)
        .field("Afloat", &PlayerManager::Afloat)
        .field("SavedName", &PlayerManager::SavedName)
        .field("ShownName", &PlayerManager::ShownName)
        .method("SetPlayerName", &PlayerManager::SetPlayerName)
        .method("DieButton", &PlayerManager::DieButton);
}
ORBIT_REGISTER_COMPONENT(PlayerManager);

} // namespace orbit
