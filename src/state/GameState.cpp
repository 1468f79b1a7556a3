#include "state/GameState.h"

#include "state/PrefKeys.h"

namespace orbit {
namespace {

bool isSelected(float value, int index) {
    // The default item counts as selected before anything was ever chosen, so a fresh installation
    // flies the Default rocket over DefaultMars.
    return value == kFlagSelected || (index == 0 && value == kFlagUnset);
}

} // namespace

bool IsRocketOwned(const PreferenceStore& prefs, int index) {
    // Only index 0 is exempt: RocketBuyKey still rejects every other index outside the family.
    return index == 0 || prefs.getFloat(keys::RocketBuyKey(index)) == kFlagOwned;
}

bool IsRocketSelected(const PreferenceStore& prefs, int index) {
    return isSelected(prefs.getFloat(keys::RocketSelectKey(index)), index);
}

bool IsPlanetOwned(const PreferenceStore& prefs, int index) {
    return index == 0 || prefs.getFloat(keys::PlanetBuyKey(index)) == kFlagOwned;
}

bool IsPlanetSelected(const PreferenceStore& prefs, int index) {
    return isSelected(prefs.getFloat(keys::PlanetSelectKey(index)), index);
}

bool IsSwitchedOn(const PreferenceStore& prefs, std::string_view settingKey) {
    return prefs.getFloat(settingKey) == kFlagUnset;
}

bool IsSwitchedOff(const PreferenceStore& prefs, std::string_view settingKey) {
    return prefs.getFloat(settingKey) == kFlagOff;
}

} // namespace orbit
