#pragma once
/// The settings panel of the main menu: an ON and an OFF button for each of sound, haptic feedback and
/// outlines. The buttons write the switch's key (0 on, 1 off) and nothing else; every frame while the
/// panel is shown, the button of the state in force is greyed out and its indicator lit, and the other
/// button is live with its indicator dark. A key holding anything but 0 or 1 shows both buttons live and
/// both indicators dark.

#include "platform/scene/Reflection.h"
#include "platform/ui/Button.h"

namespace orbit {

class SettingManager : public Behaviour {
public:
    Ref<GameObject> IndicatorSoundON;    ///< lit while sound is on
    Ref<GameObject> IndicatorSoundOFF;   ///< lit while sound is off
    Ref<GameObject> IndicatorHapticON;   ///< lit while haptic feedback is on
    Ref<GameObject> IndicatorHapticOFF;  ///< lit while haptic feedback is off
    Ref<GameObject> IndicatorOutlineON;  ///< lit while outlines are on
    Ref<GameObject> IndicatorOutlineOFF; ///< lit while outlines are off
    Ref<Button> SoundON;                 ///< switches sound on
    Ref<Button> SoundOFF;                ///< switches sound off
    Ref<Button> HapticON;                ///< switches haptic feedback on
    Ref<Button> HapticOFF;               ///< switches haptic feedback off
    Ref<Button> OutlineON;               ///< switches outlines on
    Ref<Button> OutlineOFF;              ///< switches outlines off
    float SoundSet = 0;                  ///< "SoundOnSetting" as read this frame
    float HapticSet = 0;                 ///< "HapticFeedbackSetting" as read this frame
    float OutlineSet = 0;                ///< "OutlineSetting" as read this frame

    /// Reports buttons and indicators the scene left unset.
    void Start() override;
    /// Reads the three keys and shows their state on the buttons and indicators.
    void Update() override;

    /// "SoundOnSetting" = 0.
    void SoundOnButton();
    /// "SoundOnSetting" = 1.
    void SoundOffButton();
    /// "HapticFeedbackSetting" = 0.
    void HapticFeedbackOnButton();
    /// "HapticFeedbackSetting" = 1.
    void HapticFeedbackOffButton();
    /// "OutlineSetting" = 0.
    void OutlineOnButton();
    /// "OutlineSetting" = 1.
    void OutlineOffButton();

    static void Describe(TypeBuilder<SettingManager>& type);
};

} // namespace orbit
