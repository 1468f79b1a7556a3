#pragma once
/// Applies the sound switch: every frame the master volume is 0 while "SoundOnSetting" is exactly 1, and
/// 1 otherwise. The volume is global and outlasts a scene load, so a scene without one of these keeps the
/// last volume set; every scene that plays sound has one.

#include "platform/scene/Reflection.h"

namespace orbit {

class SettingsApply : public Behaviour {
public:
    float SoundSet = 0; ///< "SoundOnSetting" as read this frame

    /// Reads the sound switch and sets the master volume from it.
    void Update() override;

    static void Describe(TypeBuilder<SettingsApply>& type);
};

} // namespace orbit
