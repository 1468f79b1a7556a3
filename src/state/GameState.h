#pragma once
/// The value conventions shared by every reader of the preference keys. State flags are floats compared
/// for exact equality, and a missing key reads 0, which always means "nothing has happened yet". Any
/// value outside a convention (a setting at 3, an ownership key at 1) counts as none of its named states.

#include "platform/PreferenceStore.h"

#include <string_view>

namespace orbit {

inline constexpr float kFlagUnset = 0.0f;       ///< never written: switched on, nothing happened yet
inline constexpr float kFlagOff = 1.0f;         ///< a setting switched off
inline constexpr float kFlagNotSelected = 1.0f; ///< an item shown as not selected by the carousels
inline constexpr float kFlagOwned = 2.0f;       ///< an item owned
inline constexpr float kFlagSelected = 2.0f;    ///< an item selected

/// True for rocket 0 (Default), and for rockets 1..7 whose ownership key holds exactly kFlagOwned.
/// Throws std::out_of_range for an index outside 0..7.
bool IsRocketOwned(const PreferenceStore& prefs, int index);
/// True when the rocket's selection key holds exactly kFlagSelected, or for rocket 0 also when it is
/// unset. Throws std::out_of_range for an index outside 0..7.
bool IsRocketSelected(const PreferenceStore& prefs, int index);
/// As IsRocketOwned, for planets 0..3 (0 is DefaultMars).
bool IsPlanetOwned(const PreferenceStore& prefs, int index);
/// As IsRocketSelected, for planets 0..3 (0 is DefaultMars).
bool IsPlanetSelected(const PreferenceStore& prefs, int index);

/// True when the on/off setting under `settingKey` reads exactly kFlagUnset (on).
bool IsSwitchedOn(const PreferenceStore& prefs, std::string_view settingKey);
/// True when the on/off setting under `settingKey` reads exactly kFlagOff.
bool IsSwitchedOff(const PreferenceStore& prefs, std::string_view settingKey);

} // namespace orbit
