#pragma once
/// The buttons of the two haptics test screens, for feeling on a phone what the game plays: the run's own
/// three feedbacks (the pulse, the death buzz and the failure pattern, with the values the rocket uses)
/// and any ready-made pattern by name. A tester presses them on purpose, so they play whatever the
/// haptic feedback switch says; the run itself still honours the switch.

#include "platform/scene/Reflection.h"

#include <string>

namespace orbit {

class HapticTester : public Behaviour {
public:
    /// The run's pulse: emphasis at amplitude 1, frequency 0.
    void PulseClick();
    /// The death buzz: a constant vibration at amplitude 1, frequency 0, for 0.5 s.
    void DeathBuzzClick();
    /// The failure pattern.
    void FailureClick();
    /// The ready-made pattern named by `preset` ("Success", "HeavyImpact"...); an unknown name is logged
    /// as an error and plays nothing.
    void PresetClick(std::string preset);

    static void Describe(TypeBuilder<HapticTester>& type);
};

} // namespace orbit
