#pragma once
/// The preference keys of the game, spelled once: every component names a key through these constants
/// or the family builders below, never as a literal. Values and their meanings are in GameState.h.
/// Item names are in the index order the shop's carousels use.

#include <array>
#include <string>
#include <string_view>

namespace orbit::keys {

// Run.
inline constexpr std::string_view kHighscore = "Highscore";   ///< float, best score of all runs
inline constexpr std::string_view kCrystal = "Crystal";       ///< float, crystal balance
inline constexpr std::string_view kTrans = "Trans";           ///< float, 1 right after a restart reload
inline constexpr std::string_view kSwingTurns = "SwingTurns"; ///< float, full turns swung (the hint's)

// Settings: float, 0 = on, 1 = off.
inline constexpr std::string_view kSoundOnSetting = "SoundOnSetting";               ///< sound
inline constexpr std::string_view kHapticFeedbackSetting = "HapticFeedbackSetting"; ///< vibration
inline constexpr std::string_view kOutlineSetting = "OutlineSetting";               ///< mesh outlines

// Rewarded adverts.
inline constexpr std::string_view k25GemsReward = "25GemsReward";     ///< float, 8 = grant due, 39 = granted
inline constexpr std::string_view kWaitReward25 = "WaitReward25";     ///< float, 4 = offers withdrawn
inline constexpr std::string_view kWatchableFloat = "WatchableFloat"; ///< float, restarts since an advert

// Online services.
inline constexpr std::string_view kPlayerID = "PlayerID"; ///< text, the backend's player identifier
inline constexpr std::string_view kTimer = "_timer";      ///< text, daily-reward claim time or "Standby"
inline constexpr std::string_view kDate = "_date";        ///< 32-bit integer, server date of the claim

/// Rockets by carousel index; index 0 is owned by everyone.
inline constexpr std::array<std::string_view, 8> kRocketNames = {
    "Default", "Stinger", "Soyuz", "Shuttle", "SpaceStation", "Apollo", "ShuttleBooster", "MoonLander"};
/// Planets by carousel index; index 0 is owned by everyone.
inline constexpr std::array<std::string_view, 4> kPlanetNames = {"DefaultMars", "Saturn", "Moon", "Neptune"};

// Ownership: float, 2 = owned. The default rocket and planet have none.
inline constexpr std::string_view kStingerBuy = "StingerBuy";               ///< rocket 1
inline constexpr std::string_view kSoyuzBuy = "SoyuzBuy";                   ///< rocket 2
inline constexpr std::string_view kShuttleBuy = "ShuttleBuy";               ///< rocket 3
inline constexpr std::string_view kSpaceStationBuy = "SpaceStationBuy";     ///< rocket 4
inline constexpr std::string_view kApolloBuy = "ApolloBuy";                 ///< rocket 5
inline constexpr std::string_view kShuttleBoosterBuy = "ShuttleBoosterBuy"; ///< rocket 6
inline constexpr std::string_view kMoonLanderBuy = "MoonLanderBuy";         ///< rocket 7
inline constexpr std::string_view kSaturnBuy = "SaturnBuy";                 ///< planet 1
inline constexpr std::string_view kMoonBuy = "MoonBuy";                     ///< planet 2
inline constexpr std::string_view kNeptuneBuy = "NeptuneBuy";               ///< planet 3

// Selection: float, 2 = selected, 1 = not selected, 0 = not selected except for the defaults.
inline constexpr std::string_view kDefaultSelect = "DefaultSelect";               ///< rocket 0
inline constexpr std::string_view kStingerSelect = "StingerSelect";               ///< rocket 1
inline constexpr std::string_view kSoyuzSelect = "SoyuzSelect";                   ///< rocket 2
inline constexpr std::string_view kShuttleSelect = "ShuttleSelect";               ///< rocket 3
inline constexpr std::string_view kSpaceStationSelect = "SpaceStationSelect";     ///< rocket 4
inline constexpr std::string_view kApolloSelect = "ApolloSelect";                 ///< rocket 5
inline constexpr std::string_view kShuttleBoosterSelect = "ShuttleBoosterSelect"; ///< rocket 6
inline constexpr std::string_view kMoonLanderSelect = "MoonLanderSelect";         ///< rocket 7
inline constexpr std::string_view kDefaultMarsSelect = "DefaultMarsSelect";       ///< planet 0
inline constexpr std::string_view kSaturnSelect = "SaturnSelect";                 ///< planet 1
inline constexpr std::string_view kMoonSelect = "MoonSelect";                     ///< planet 2
inline constexpr std::string_view kNeptuneSelect = "NeptuneSelect";               ///< planet 3

/// The ownership key of an item: its name followed by "Buy" ("StingerBuy").
std::string BuyKey(std::string_view item);
/// The selection key of an item: its name followed by "Select" ("DefaultSelect").
std::string SelectKey(std::string_view item);

/// Ownership key of rocket `index` in 1..7; throws std::out_of_range otherwise (Default has none).
std::string RocketBuyKey(int index);
/// Selection key of rocket `index` in 0..7; throws std::out_of_range otherwise.
std::string RocketSelectKey(int index);
/// Ownership key of planet `index` in 1..3; throws std::out_of_range otherwise (DefaultMars has none).
std::string PlanetBuyKey(int index);
/// Selection key of planet `index` in 0..3; throws std::out_of_range otherwise.
std::string PlanetSelectKey(int index);

} // namespace orbit::keys
