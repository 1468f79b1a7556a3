/*
 * Plays a haptic effect for each button press. Every handler fetches the haptics service through
 * its engine at the moment of the press and keeps nothing between presses. Three handlers carry
 * fixed values, while the fourth searches a table of presets by name.
 */
#include "settings/HapticTester.h"

#include "platform/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Services.h"

#include <array>

namespace orbit {
namespace {

// PresetClick can play only what is listed here; a preset missing from this table is reported as
// unknown.
constexpr std::array<HapticPreset, 7> kPresets{
    HapticPreset::Selection,   HapticPreset::Success,      HapticPreset::Warning,     HapticPreset::Failure,
    HapticPreset::LightImpact, HapticPreset::MediumImpact, HapticPreset::HeavyImpact,
};

} // namespace

void HapticTester::PulseClick() {
    Services::of(engine()).haptics().emphasis(1.0f, 0.0f);
}

void HapticTester::DeathBuzzClick() {
    Services::of(engine()).haptics().constant(1.0f, 0.0f, 0.5f);
}

void HapticTester::FailureClick() {
    Services::of(engine()).haptics().playPreset(HapticPreset::Failure);
}

void HapticTester::PresetClick(std::string preset) {
    for (const HapticPreset candidate : kPresets) {
        // The match is exact, case included: "success" does not find "Success".
        if (hapticPresetName(candidate) == preset) {
            Services::of(engine()).haptics().playPreset(candidate);
            return;
        }
    }
    // Reached only when no entry matched, since a match returns from inside the loop.
    log().error("HapticTester on '" + gameObject().path() + "': no vibration pattern is called '" + preset +
                "'");
}

void HapticTester::Describe(TypeBuilder<HapticTester>& type) {
    type.method("PulseClick", &HapticTester::PulseClick)
        .method("DeathBuzzClick", &HapticTester::DeathBuzzClick)
        .method("FailureClick", &HapticTester::FailureClick)
        .method("PresetClick", &HapticTester::PresetClick);
}
ORBIT_REGISTER_COMPONENT(HapticTester);

} // namespace orbit
