#include "effects/Outline.h"

#include "platform/PreferenceStore.h"
#include "state/GameState.h"
#include "state/PrefKeys.h"

namespace orbit {

void Outline::Update() {
    OutlineSet = prefs().getFloat(keys::kOutlineSetting);
    if (OutlineSet == kFlagOff) {
        setEnabled(false);
    }
    // Also in the frame that just switched it off: the last property write still lands.
    applyPendingUpdate();
}

void Outline::Describe(TypeBuilder<Outline>& type) {
    type.field("outlineactive", &Outline::outlineactive).field("OutlineSet", &Outline::OutlineSet);
    describeShared(type);
}
ORBIT_REGISTER_COMPONENT(Outline);

} // namespace orbit
