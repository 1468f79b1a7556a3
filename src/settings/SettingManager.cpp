/*
 * Keeps the settings panel in step with three stored switches by polling them. A press writes one
 * preference and touches no widget; the next Update reads the keys back and derives each button
 * and indicator from the values. The preferences are therefore the only link between the button
 * handlers and the display.
 */
#include "settings/SettingManager.h"

#include "platform/PreferenceStore.h"
#include "shop/SceneChecks.h"
#include "state/GameState.h"
#include "state/PrefKeys.h"

namespace orbit {
namespace {

/// One state of one switch: its button is greyed out and its indicator lit while the key holds `state`.
void showState(float value, float state, Button* button, GameObject* indicator) {
    // Exact float comparison works because the handlers below store the same constants that Update
    // passes as `state`. With 1 stored, the ON call compares 1 with 0 and leaves its button live,
    // while the OFF call compares 1 with 1 and greys its button out.
    const bool inForce = value == state;
    // Button and indicator are checked separately, so a missing one does not keep the other from
    // updating.
    if (button != nullptr) {
        button->interactable = !inForce;
    }
    if (indicator != nullptr) {
        indicator->setActive(inForce);
    }
}

} // namespace

void SettingManager::Start() {
    // Unset references are reported here, once; Update then skips them silently each frame.
    WarnUnsetReferences(*this);
}

void SettingManager::Update() {
    // The keys are read afresh each frame, so a change made by other code shows on the panel too.
    SoundSet = prefs().getFloat(keys::kSoundOnSetting);
    HapticSet = prefs().getFloat(keys::kHapticFeedbackSetting);
    OutlineSet = prefs().getFloat(keys::kOutlineSetting);

    // Each switch takes two independent calls, one per state, rather than an if/else.
    // SettingsApply is more lenient: with 2 stored, neither sound button is greyed out here, yet
    // the volume there is 1.
    showState(SoundSet, kFlagUnset, SoundON.get(), IndicatorSoundON.get());
    showState(SoundSet, kFlagOff, SoundOFF.get(), IndicatorSoundOFF.get());
    showState(HapticSet, kFlagUnset, HapticON.get(), IndicatorHapticON.get());
    showState(HapticSet, kFlagOff, HapticOFF.get(), IndicatorHapticOFF.get());
    showState(OutlineSet, kFlagUnset, OutlineON.get(), IndicatorOutlineON.get());
    showState(OutlineSet, kFlagOff, OutlineOFF.get(), IndicatorOutlineOFF.get());
}

void SettingManager::SoundOnButton() {
    // The stored value is inverted: on is 0 and off is 1. Anything that reads these keys has to
    // compare with the flag constants, not treat nonzero as on.
    prefs().setFloat(keys::kSoundOnSetting, kFlagUnset);
}

void SettingManager::SoundOffButton() {
    prefs().setFloat(keys::kSoundOnSetting, kFlagOff);
}

void SettingManager::HapticFeedbackOnButton() {
    prefs().setFloat(keys::kHapticFeedbackSetting, kFlagUnset);
}

void SettingManager::HapticFeedbackOffButton() {
    prefs().setFloat(keys::kHapticFeedbackSetting, kFlagOff);
}

void SettingManager::OutlineOnButton() {
    prefs().setFloat(keys::kOutlineSetting, kFlagUnset);
}

void SettingManager::OutlineOffButton() {
    prefs().setFloat(keys::kOutlineSetting, kFlagOff);
}

// SoundSet, HapticSet and OutlineSet are registered like the references, but Update overwrites
// them, so a value set from outside lasts only until the next frame.
void SettingManager::Describe(TypeBuilder<SettingManager>& type) {
    type.field("IndicatorSoundON", &SettingManager::IndicatorSoundON)
        .field("IndicatorSoundOFF", &SettingManager::IndicatorSoundOFF)
        .field("IndicatorHapticON", &SettingManager::IndicatorHapticON)
        .field("IndicatorHapticOFF", &SettingManager::IndicatorHapticOFF)
        .field("IndicatorOutlineON", &SettingManager::IndicatorOutlineON)
        .field("IndicatorOutlineOFF", &SettingManager::IndicatorOutlineOFF)
        .field("SoundON", &SettingManager::SoundON)
        .field("SoundOFF", &SettingManager::SoundOFF)
        .field("HapticON", &SettingManager::HapticON)
        .field("HapticOFF", &SettingManager::HapticOFF)
        .field("OutlineON", &SettingManager::OutlineON)
        .field("OutlineOFF", &SettingManager::OutlineOFF)
        .field("SoundSet", &SettingManager::SoundSet)
        .field("HapticSet", &SettingManager::HapticSet)
        .field("OutlineSet", &SettingManager::OutlineSet)
        .method("SoundOnButton", &SettingManager::SoundOnButton)
        .method("SoundOffButton", &SettingManager::SoundOffButton)
        .method("HapticFeedbackOnButton", &SettingManager::HapticFeedbackOnButton)
        .method("HapticFeedbackOffButton", &SettingManager::HapticFeedbackOffButton)
        .method("OutlineOnButton", &SettingManager::OutlineOnButton)
        .method("OutlineOffButton", &SettingManager::OutlineOffButton);
}
ORBIT_REGISTER_COMPONENT(SettingManager);

} // namespace orbit
