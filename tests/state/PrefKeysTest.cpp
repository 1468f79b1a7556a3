/*
 * Checks the literal text of the preference keys and how the floats stored under them turn into
 * game state. The key tests compare constants, and keys built from a name or a carousel index,
 * with text typed out in full, then check which indices throw. The state tests write floats into a
 * fresh PreferenceStore through those keys and read them back through IsRocketOwned,
 * IsPlanetSelected, IsSwitchedOn and their siblings. Two tables drive the larger tests: kFamilies
 * gives the expected keys per item, and kFlagValues gives the expected answers per stored value.
 */
#include "state/PrefKeys.h"

#include "platform/PreferenceStore.h"
#include "state/GameState.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace orbit {
namespace {

// The texts are repeated as literals on purpose of comparison: a value saved under one text is not
// found under another, so a changed constant has to fail here.
TEST(PrefKeysTest, SingleKeysHaveTheirExactText) {
    const struct {
        std::string_view key;
        const char* text;
    } cases[] = {
        {keys::kHighscore, "Highscore"},
        {keys::kCrystal, "Crystal"},
        {keys::kTrans, "Trans"},
        {keys::kSoundOnSetting, "SoundOnSetting"},
        {keys::kHapticFeedbackSetting, "HapticFeedbackSetting"},
        {keys::kOutlineSetting, "OutlineSetting"},
        {keys::k25GemsReward, "25GemsReward"},
        {keys::kWaitReward25, "WaitReward25"},
        {keys::kWatchableFloat, "WatchableFloat"},
        {keys::kPlayerID, "PlayerID"},
        {keys::kTimer, "_timer"},
        {keys::kDate, "_date"},
    };
    for (const auto& c : cases) {
        // A string_view compared with a C string compares characters, not pointers.
        EXPECT_EQ(c.key, c.text);
    }
}

// One carousel item with its keys given twice, as constants and as literal text. A null buyText
// marks a default item, for which the ownership checks are skipped.
struct FamilyCase {
    bool rocket;             ///< rocket or planet family
    int index;               ///< carousel index
    std::string_view buy;    ///< ownership constant; empty for the defaults
    std::string_view select; ///< selection constant
    const char* buyText;     ///< expected ownership key; nullptr for the defaults
    const char* selectText;  ///< expected selection key
};

// The index must be the item's position in kRocketNames or kPlanetNames, because the test looks
// the name up by it. The test walks this table and not the name arrays, so a new item is covered
// only once it has a row.
const FamilyCase kFamilies[] = {
    {true, 0, {}, keys::kDefaultSelect, nullptr, "DefaultSelect"},
    {true, 1, keys::kStingerBuy, keys::kStingerSelect, "StingerBuy", "StingerSelect"},
    {true, 2, keys::kSoyuzBuy, keys::kSoyuzSelect, "SoyuzBuy", "SoyuzSelect"},
    {true, 3, keys::kShuttleBuy, keys::kShuttleSelect, "ShuttleBuy", "ShuttleSelect"},
    {true, 4, keys::kSpaceStationBuy, keys::kSpaceStationSelect, "SpaceStationBuy", "SpaceStationSelect"},
    {true, 5, keys::kApolloBuy, keys::kApolloSelect, "ApolloBuy", "ApolloSelect"},
    {true, 6, keys::kShuttleBoosterBuy, keys::kShuttleBoosterSelect, "ShuttleBoosterBuy",
     "ShuttleBoosterSelect"},
    {true, 7, keys::kMoonLanderBuy, keys::kMoonLanderSelect, "MoonLanderBuy", "MoonLanderSelect"},
    {false, 0, {}, keys::kDefaultMarsSelect, nullptr, "DefaultMarsSelect"},
    {false, 1, keys::kSaturnBuy, keys::kSaturnSelect, "SaturnBuy", "SaturnSelect"},
    {false, 2, keys::kMoonBuy, keys::kMoonSelect, "MoonBuy", "MoonSelect"},
    {false, 3, keys::kNeptuneBuy, keys::kNeptuneSelect, "NeptuneBuy", "NeptuneSelect"},
};

// Three routes must lead to one key. For the row {true, 1}, the constant, SelectKey of the name at
// index 1 and RocketSelectKey(1) all have to give "StingerSelect".
TEST(PrefKeysTest, FamilyKeysMatchTheirTextByConstantByIndexAndByName) {
    for (const FamilyCase& c : kFamilies) {
        const std::string_view name = c.rocket ? keys::kRocketNames[c.index] : keys::kPlanetNames[c.index];
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(c.select, c.selectText);
        EXPECT_EQ(keys::SelectKey(name), c.selectText);
        EXPECT_EQ(c.rocket ? keys::RocketSelectKey(c.index) : keys::PlanetSelectKey(c.index), c.selectText);
        // Index 0 has to be left out, since RocketBuyKey(0) and PlanetBuyKey(0) throw.
        if (c.buyText != nullptr) {
            EXPECT_EQ(c.buy, c.buyText);
            EXPECT_EQ(keys::BuyKey(name), c.buyText);
            EXPECT_EQ(c.rocket ? keys::RocketBuyKey(c.index) : keys::PlanetBuyKey(c.index), c.buyText);
        }
    }
}

TEST(PrefKeysTest, IndicesOutsideAFamilyAreRejected) {
    EXPECT_THROW(keys::RocketBuyKey(0), std::out_of_range) << "Default has no ownership key";
    EXPECT_THROW(keys::PlanetBuyKey(0), std::out_of_range) << "DefaultMars has no ownership key";
    // The nearest values outside the rockets' range of 0 to 7; the planets below have 0 to 3.
    // Index 0 is valid for the select keys but not for the buy keys.
    for (const int bad : {-1, 8}) {
        EXPECT_THROW(keys::RocketBuyKey(bad), std::out_of_range);
        EXPECT_THROW(keys::RocketSelectKey(bad), std::out_of_range);
    }
    for (const int bad : {-1, 4}) {
        EXPECT_THROW(keys::PlanetBuyKey(bad), std::out_of_range);
        EXPECT_THROW(keys::PlanetSelectKey(bad), std::out_of_range);
    }
    // The state functions let the exception through, so a bad index does not read as "not owned"
    // or "not selected".
    Log log;
    PreferenceStore prefs(log);
    EXPECT_THROW(IsRocketOwned(prefs, 8), std::out_of_range);
    EXPECT_THROW(IsPlanetSelected(prefs, -1), std::out_of_range);
}

// The log comes before the store because members are built in declaration order and the store
// takes the log. GoogleTest makes a new fixture for each test, so no preference carries over from
// one to the next.
class GameStateTest : public ::testing::Test {
protected:
    Log log;
    PreferenceStore prefs{log};
};

// Nothing is written first, so the answers show how missing keys are read: as not owned and not
// selected for ordinary items, as selected for the defaults, and as on for the three settings. The
// loops take their bounds from the name arrays, so an added item is checked too.
TEST_F(GameStateTest, AFreshInstallationOwnsAndSelectsOnlyTheDefaults) {
    for (int i = 0; i < static_cast<int>(keys::kRocketNames.size()); ++i) {
        SCOPED_TRACE(std::string(keys::kRocketNames[i]));
        EXPECT_EQ(IsRocketOwned(prefs, i), i == 0);
        EXPECT_EQ(IsRocketSelected(prefs, i), i == 0);
    }
    for (int i = 0; i < static_cast<int>(keys::kPlanetNames.size()); ++i) {
        SCOPED_TRACE(std::string(keys::kPlanetNames[i]));
        EXPECT_EQ(IsPlanetOwned(prefs, i), i == 0);
        EXPECT_EQ(IsPlanetSelected(prefs, i), i == 0);
    }
    EXPECT_TRUE(IsSwitchedOn(prefs, keys::kSoundOnSetting));
    EXPECT_TRUE(IsSwitchedOn(prefs, keys::kHapticFeedbackSetting));
    EXPECT_TRUE(IsSwitchedOn(prefs, keys::kOutlineSetting));
}

// One stored float and what the different readers must make of it. Ownership of the default items
// has no column because it does not depend on a stored value.
struct FlagCase {
    float value;
    bool owned;           ///< for an item with an ownership key
    bool selected;        ///< for any item other than the default
    bool defaultSelected; ///< for the default item
    bool switchedOn;
    bool switchedOff;
};

// Exact comparisons only: anything near or beside a named code is none of the named states.
const FlagCase kFlagValues[] = {
    {0.0f, false, false, true, true, false},      {kFlagOff, false, false, false, false, true},
    {kFlagOwned, true, true, true, false, false}, {3.0f, false, false, false, false, false},
    {-2.0f, false, false, false, false, false},   {2.0000002f, false, false, false, false, false},
    {0.5f, false, false, false, false, false},
};

// Keys are overwritten from row to row, and each is read right after it is written, so rows do not
// affect one another. The value 2.0000002f becomes the next float above 2, which a comparison with
// a tolerance would wrongly accept, and 0.5f would pass for 0 if it were cut to an integer.
TEST_F(GameStateTest, FlagsCountOnlyAtTheirExactCodes) {
    for (const FlagCase& c : kFlagValues) {
        SCOPED_TRACE(c.value);
        for (int i = 0; i < static_cast<int>(keys::kRocketNames.size()); ++i) {
            prefs.setFloat(keys::RocketSelectKey(i), c.value);
            EXPECT_EQ(IsRocketSelected(prefs, i), i == 0 ? c.defaultSelected : c.selected) << i;
            // The default item has no ownership key to write; asking for one would throw.
            if (i > 0) {
                prefs.setFloat(keys::RocketBuyKey(i), c.value);
                EXPECT_EQ(IsRocketOwned(prefs, i), c.owned) << i;
            }
        }
        for (int i = 0; i < static_cast<int>(keys::kPlanetNames.size()); ++i) {
            prefs.setFloat(keys::PlanetSelectKey(i), c.value);
            EXPECT_EQ(IsPlanetSelected(prefs, i), i == 0 ? c.defaultSelected : c.selected) << i;
            if (i > 0) {
                prefs.setFloat(keys::PlanetBuyKey(i), c.value);
                EXPECT_EQ(IsPlanetOwned(prefs, i), c.owned) << i;
            }
        }
        // On and off are not opposites: with 3.0f stored both answers are false, so neither may be
        // worked out by negating the other.
        prefs.setFloat(keys::kSoundOnSetting, c.value);
        EXPECT_EQ(IsSwitchedOn(prefs, keys::kSoundOnSetting), c.switchedOn);
        EXPECT_EQ(IsSwitchedOff(prefs, keys::kSoundOnSetting), c.switchedOff);
    }
}

TEST_F(GameStateTest, DefaultsStayOwnedWhateverTheirKeysHold) {
    // Nothing should write these, but a stray value must not take the starting items away.
    prefs.setFloat(keys::BuyKey(keys::kRocketNames[0]), kFlagOff);
    // BuyKey builds the key from the name, which still works for index 0, where PlanetBuyKey would
    // throw. An ordinary item holding 3.0f would count as not owned.
    prefs.setFloat(keys::BuyKey(keys::kPlanetNames[0]), 3.0f);
    EXPECT_TRUE(IsRocketOwned(prefs, 0));
    EXPECT_TRUE(IsPlanetOwned(prefs, 0));
}

// The store keeps the kind of a value, and the flags are read as floats. The integer 2 therefore
// does not make Stinger owned, and the default rocket stays selected just as if its key had never
// been written.
TEST_F(GameStateTest, AFlagWrittenAsAnotherKindCountsAsUnset) {
    prefs.setInt(keys::kStingerBuy, 2);
    prefs.setInt(keys::kDefaultSelect, 1);
    EXPECT_FALSE(IsRocketOwned(prefs, 1));
    EXPECT_TRUE(IsRocketSelected(prefs, 0));
}

TEST_F(GameStateTest, TwoItemsCanBeSelectedAtOnce) {
    // Between a select and the carousel's next frame both keys hold the selected code.
    prefs.setFloat(keys::kDefaultSelect, kFlagSelected);
    // Each item is judged by its own key alone, so selecting Apollo, index 5, does not clear the
    // default. Code that searches for the selected rocket has to expect two matches.
    prefs.setFloat(keys::kApolloSelect, kFlagSelected);
    EXPECT_TRUE(IsRocketSelected(prefs, 0));
    EXPECT_TRUE(IsRocketSelected(prefs, 5));
}

} // namespace
} // namespace orbit
