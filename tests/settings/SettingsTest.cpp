// The settings panel of "Main" and the sound switch's effect, on the generated scenes; and the two
// haptics test screens.

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "settings/HapticTester.h"
#include "shop/GameScenes.h"
#include "state/PrefKeys.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

namespace orbit::test {
namespace {

// Ends in a slash because path() appends the switch name and the part directly, as in
// "Canvas/Menu/SettingsMenu/" + "Sound" + "IndicatorON".
constexpr const char* kPanel = "Canvas/Menu/SettingsMenu/";

struct Switch {
    const char* name; ///< the prefix of the switch's objects on the panel
    std::string_view key;
};
constexpr Switch kSwitches[] = {
    {"Sound", keys::kSoundOnSetting},
    {"Haptic", keys::kHapticFeedbackSetting},
    {"Outline", keys::kOutlineSetting},
};

class SettingsTest : public GameScenes {
protected:
    void SetUp() override { openPanel(); }
    // Separate from SetUp because a test that calls freshInstall() gets a new engine and must open
    // the panel again.
    void openPanel() {
        load("Main");
        frames(1);
        ASSERT_TRUE(click("Canvas/Menu/MainMenu/SettingsButton"));
        frames(1);
    }
    std::string path(const Switch& s, const char* part) { return std::string(kPanel) + s.name + part; }
    Button& onButton(const Switch& s) { return component<Button>(path(s, "ON")); }
    Button& offButton(const Switch& s) { return component<Button>(path(s, "OFF")); }
    bool onLit(const Switch& s) { return object(path(s, "IndicatorON")).activeSelf(); }
    bool offLit(const Switch& s) { return object(path(s, "IndicatorOFF")).activeSelf(); }
    float volume() { return Audio::of(engine()).masterVolume(); }
};

// The stored value runs against the key names: 0 means on and 1 means off. At 0 the ON button is
// greyed out and its mark lit; at 1 the same holds for OFF.
TEST_F(SettingsTest, EachSwitchGreysOutAndLightsOnlyTheStateInForce) {
    struct Case {
        float value;
        bool onInForce;
        bool offInForce;
    };
    // A value outside the convention is neither state: both buttons live, both marks dark.
    const Case cases[] = {{0, true, false}, {1, false, true}, {3, false, false}, {-1, false, false}};
    for (const Switch& s : kSwitches) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(c.value));
            // Written past the buttons, so the panel has to pick the value up from the preferences
            // within one frame.
            prefs().setFloat(s.key, c.value);
            frames(1);
            EXPECT_EQ(onButton(s).interactable, !c.onInForce);
            EXPECT_EQ(onLit(s), c.onInForce);
            EXPECT_EQ(offButton(s).interactable, !c.offInForce);
            EXPECT_EQ(offLit(s), c.offInForce);
        }
    }
}

// Nothing has been written yet, and an unwritten key reads 0, which is the on state.
TEST_F(SettingsTest, ANewPlayerHasEverythingOnAndFullVolume) {
    for (const Switch& s : kSwitches) {
        EXPECT_FALSE(onButton(s).interactable) << s.name;
        EXPECT_TRUE(onLit(s)) << s.name;
        EXPECT_TRUE(offButton(s).interactable) << s.name;
        EXPECT_FALSE(offLit(s)) << s.name;
    }
    EXPECT_EQ(volume(), 1.0f);
}

TEST_F(SettingsTest, AButtonWritesItsOwnKeyOnlyAndTheButtonInForceCannotBePressed) {
    for (const Switch& s : kSwitches) {
        SCOPED_TRACE(s.name);
        // Without a new preference store, the keys written for the previous switch would still
        // count as written in the check below.
        freshInstall();
        openPanel();
        EXPECT_FALSE(onButton(s).click()); // already on
        ASSERT_TRUE(offButton(s).click());
        EXPECT_EQ(pref(s.key), 1.0f);
        for (const Switch& other : kSwitches) {
            if (other.key != s.key) {
                EXPECT_FALSE(written(other.key)) << other.name;
            }
        }
        // The buttons are greyed out during a frame, so the OFF button refuses a second press only
        // after this one.
        frames(1);
        EXPECT_FALSE(offButton(s).click()); // now off
        ASSERT_TRUE(onButton(s).click());
        EXPECT_EQ(pref(s.key), 0.0f);
    }
}

// Only the value 1 mutes; 3 leaves full volume just as 0 does. The last case returns to 1 on
// purpose, because the correction checked after the loop expects silence.
TEST_F(SettingsTest, TheMasterVolumeFollowsTheSoundSwitchEveryFrame) {
    struct Case {
        float value;
        float volume;
    };
    for (const Case& c : {Case{1, 0}, Case{0, 1}, Case{3, 1}, Case{1, 0}}) {
        prefs().setFloat(keys::kSoundOnSetting, c.value);
        frames(1);
        EXPECT_EQ(volume(), c.volume) << "SoundOnSetting " << c.value;
    }
    Audio::of(engine()).setMasterVolume(0.5f); // anything else that touches it is corrected next frame
    frames(1);
    EXPECT_EQ(volume(), 0.0f);
}

TEST_F(SettingsTest, SoundOffHoldsInEveryScreenOfTheGame) {
    // The press stores 1 in the preferences, which belong to the engine and so outlast the scene
    // loads below.
    ASSERT_TRUE(click("Canvas/Menu/SettingsMenu/SoundOFF"));
    for (const char* name : {"Main", "RocketShop", "PlanetShop", "Leaderboard", "HapticFB", "HapticTest"}) {
        SCOPED_TRACE(name);
        load(name);
        // Turned up again after each load, so a volume of 0 can only come from this scene applying
        // the switch and not from the scene before it.
        Audio::of(engine()).setMasterVolume(1);
        frames(1);
        EXPECT_EQ(volume(), 0.0f);
    }
}

// Reads the scene files as plain JSON without an engine, so a newly added scene is covered without
// being listed here.
TEST(SceneData, EveryScreenThatPlaysSoundAppliesTheSoundSwitch) {
    const std::filesystem::path folder = std::filesystem::path(ORBIT_DATA_DIR) / "scenes";
    // Counts the scenes that play sound. Without the minimum at the end, the test would also pass
    // if no AudioSource were found at all.
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(entry.path());
        const nlohmann::json scene = nlohmann::json::parse(in);
        bool sound = false;
        bool applies = false;
        // A std::function held by name, because the lambda has to call itself to descend to
        // children of any depth.
        const std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& object) {
            // value() gives an empty list where the key is absent, so objects without components
            // or children are simply passed over.
            for (const auto& component : object.value("components", nlohmann::json::array())) {
                sound = sound || component.at("type") == "AudioSource";
                applies = applies || component.at("type") == "SettingsApply";
            }
            for (const auto& child : object.value("children", nlohmann::json::array())) {
                visit(child);
            }
        };
        for (const auto& object : scene.at("objects")) {
            visit(object);
        }
        // A scene fails only when it has sound and nothing that applies the switch; a silent scene
        // needs neither. The SettingsApply may sit on any object in the scene.
        EXPECT_TRUE(!sound || applies) << entry.path().filename() << " plays sound without a SettingsApply";
        checked += sound ? 1 : 0;
    }
    EXPECT_GE(checked, 3); // Main and the two shops at least
}

class HapticScreensTest : public GameScenes {};

// The calls are compared as one list, so order, number and arguments all count: pulse, buzz of
// 0.5, then the failure preset.
TEST_F(HapticScreensTest, TheRunsFeedbackPadsPlayWhatTheRocketPlays) {
    load("HapticFB");
    frames(1);
    for (const char* pad : {"Canvas/Pulse", "Canvas/DeathBuzz", "Canvas/Failure"}) {
        ASSERT_TRUE(click(pad)) << pad;
    }
    HapticCall pulse{HapticCall::Kind::Emphasis, 1.0f, 0.0f};
    HapticCall buzz{HapticCall::Kind::Constant, 1.0f, 0.0f, 0.5f};
    HapticCall failure;
    failure.kind = HapticCall::Kind::Preset;
    failure.preset = HapticPreset::Failure;
    EXPECT_EQ(haptics().calls(), (std::vector<HapticCall>{pulse, buzz, failure}));
}

TEST_F(HapticScreensTest, ThePatternPadsPlayEveryPatternByName) {
    load("HapticTest");
    frames(1);
    const HapticPreset presets[] = {HapticPreset::Selection,   HapticPreset::Success,
                                    HapticPreset::Warning,     HapticPreset::Failure,
                                    HapticPreset::LightImpact, HapticPreset::MediumImpact,
                                    HapticPreset::HeavyImpact};
    for (const HapticPreset preset : presets) {
        // The pad is found by the preset's own name, so the scene's object names must match
        // hapticPresetName exactly.
        const std::string pad = "Canvas/" + std::string(hapticPresetName(preset));
        ASSERT_TRUE(click(pad)) << pad;
        // back() on an empty list is undefined, so the test stops here if the press played
        // nothing.
        ASSERT_FALSE(haptics().calls().empty());
        EXPECT_EQ(haptics().calls().back().kind, HapticCall::Kind::Preset);
        EXPECT_EQ(haptics().calls().back().preset, preset) << pad;
    }
    // One call per preset in total, so no pad plays more than its own pattern.
    EXPECT_EQ(haptics().calls().size(), std::size(presets));
}

TEST_F(HapticScreensTest, AnUnknownPatternNameIsReportedAndPlaysNothing) {
    load("HapticTest");
    frames(1);
    // Calls the component directly with a name that is not among the presets, where the test above
    // goes through the pads.
    only<HapticTester>().PresetClick("Rumble");
    EXPECT_TRUE(haptics().calls().empty());
    EXPECT_TRUE(engine().log().contains("no vibration pattern is called 'Rumble'"));
}

} // namespace
} // namespace orbit::test
