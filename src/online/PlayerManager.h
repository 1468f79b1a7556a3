#pragma once
/// The player's online identity: opens a guest session when its scene starts
/// (then has the leaderboard fetch the top 10), sets the display name from the
/// name field through the banned-name filter, and submits the run's score at
/// every death. Every frame it copies the run's score.

#include "platform/scene/Reflection.h"
#include "platform/ui/InputField.h"

#include <cstdint>
#include <string>

namespace orbit {

class LeaderBoard;

class PlayerManager : public Behaviour {
public:
    Ref<LeaderBoard> leaderboard;     ///< whose routines submit and fetch scores
    std::int32_t score = 0;           ///< the run's score, whole part, rewritten every frame
    Ref<InputField> PlayerInputField; ///< where the player types the display name
    Ref<GameObject> ScriptHolder;     ///< the object that carries the run's PointTrigger
    float Afloat = 0;                 ///< the score exactly as read in the latest frame
    std::string SavedName;            ///< the latest name the backend confirmed in this scene, or empty
    std::string ShownName; ///< the player's name as the leaderboard lists it; empty before a session

    void Start() override;
    void Update() override;

    /// Sends the name field's text as the display name (a banned name is refused here, before sending).
    void SetPlayerName();
    /// Starts one death routine: a submission of the current score.
    void DieButton();

    static void Describe(TypeBuilder<PlayerManager>& type);

    /// How the leaderboard lists a guest who chose no name: "GUEST-" and the first six characters of the
    /// public id in capitals; empty for an empty id.
    static std::string GuestName(const std::string& publicUid);

private:
    Routine SetupRoutine();
    Routine LoginRoutine();
    Routine DieRoutine();
    /// Turns the name field into "Unable" when its current text is banned; true when it was.
    bool refuseBannedName();
};

} // namespace orbit
