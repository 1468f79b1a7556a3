#include "settings/SettingsApply.h"

#include "platform/PreferenceStore.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Engine.h"
#include "state/GameState.h"
#include "state/PrefKeys.h"

namespace orbit {

void SettingsApply::Update() {
    SoundSet = prefs().getFloat(keys::kSoundOnSetting);
    // Set every frame, not only on a change, so nothing else can leave the volume out of line for long.
    Audio::of(engine()).setMasterVolume(SoundSet == kFlagOff ? 0.0f : 1.0f);
}

void SettingsApply::Describe(TypeBuilder<SettingsApply>& type) {
    type.field("SoundSet", &SettingsApply::SoundSet);
}
ORBIT_REGISTER_COMPONENT(SettingsApply);

} // namespace orbit
