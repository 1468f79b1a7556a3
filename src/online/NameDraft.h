#pragma once
/// Keeps what is typed in the name field across REFRESH, which reloads the leaderboard screen: Keep()
/// (bound to REFRESH before the reload) leaves the field's text on a marker object that survives the load,
/// and the reloaded screen's NameDraft puts it back into its field as it starts and removes the marker.

#include "platform/scene/Reflection.h"
#include "platform/ui/InputField.h"

#include <string>

namespace orbit {

class NameDraft : public Behaviour {
public:
    /// The name of the marker object that carries the text across the load.
    static constexpr const char* kMarkerName = "NameDraftKept";

    Ref<InputField> Field; ///< the name field
    std::string kept;      ///< on the marker: the text carried across

    /// Puts a carried text back into the field.
    void Start() override;
    /// Leaves the field's text for the next load of the screen.
    void Keep();

    static void Describe(TypeBuilder<NameDraft>& type);
};

} // namespace orbit
