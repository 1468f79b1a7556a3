/*
 * Checks sound on two levels: as game state, where a source plays for as long as its clip lasts in
 * game time, and as samples, which are computed when a mix is requested. Clips come from a library
 * by name, either registered or synthesised, and scene sources refer to them by that name, so a
 * clip must be registered before the scene using it loads. Master volume and the list of sources
 * belong to the engine's Audio, which outlives a scene. The later tests check when samples are
 * made, which depends on whether anyone is listening.
 */
#include "platform/audio/Audio.h"

#include "MediaFixture.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/scene/SceneManager.h"
#include "support/TestEngine.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

namespace orbit {
namespace {

// The 0.5 s clip spans five of these frames. The tests look after four and after six, since at
// exactly five, float rounding could decide the result.
constexpr float kFrame = 0.1f; // coarse frames keep the counts readable

/// A clip of `seconds` of a steady tone at 1000 samples per second.
std::shared_ptr<AudioClip> tone(const std::string& name, float seconds) {
    // Rounded rather than cut off, so that a product just below a whole number does not lose a
    // sample; 0.5 s gives 500 samples.
    std::vector<float> samples(static_cast<std::size_t>(std::lround(seconds * 1000.0f)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The sign flips with each sample, so the tone has a constant level of 0.5 wherever it is
        // measured.
        samples[i] = i % 2 == 0 ? 0.5f : -0.5f;
    }
    return std::make_shared<AudioClip>(name, 1000, std::move(samples));
}

class AudioTest : public test::MediaFixture {
protected:
    // Runs before any test loads a scene, which matters because an unknown clip name makes the
    // load fail.
    AudioTest() { AudioClipLibrary::of(engine()).registerClip("HalfSecond", tone("HalfSecond", 0.5f)); }

    // The extra fields are pasted in right after the clip's name, so a non-empty text must begin
    // with a comma.
    void loadSources(const std::string& extraFields = "") {
        loadScene(R"({"objects": [
            { "name": "Speaker", "components": [ { "type": "AudioSource", "clip": "HalfSecond" )" +
                  extraFields + R"( } ] },
            { "name": "Quiet", "components": [ { "type": "AudioSource", "clip": "Coin", "volume": 0.5 } ] } ]})");
    }
    AudioSource& speaker() { return component<AudioSource>("Speaker"); }
    Audio& audio() { return Audio::of(engine()); }

    /// Peak level of the next `frames` frames of the mix.
    float peak(int frames = 256, int channels = 1) {
        // Filled with 99 in advance, so a sample that the mix leaves unwritten shows up as a peak
        // far above 1 instead of passing for silence.
        std::vector<float> out(static_cast<std::size_t>(frames * channels), 99.0f);
        audio().mix(out.data(), frames, 22050, channels);
        float loudest = 0.0f;
        for (const float s : out) {
            loudest = std::max(loudest, std::abs(s));
        }
        return loudest;
    }
};

TEST_F(AudioTest, AClipPlaysForItsLengthOfGameTime) {
    loadSources();
    EXPECT_FALSE(speaker().isPlaying()) << "sources wait to be played unless playOnAwake";
    speaker().play();
    EXPECT_TRUE(speaker().isPlaying());
    // 0.4 s of the 0.5 s clip have passed here; two frames later it is 0.6 s and the source has
    // stopped by itself.
    world.frames(4, kFrame);
    EXPECT_TRUE(speaker().isPlaying());
    world.frames(2, kFrame);
    EXPECT_FALSE(speaker().isPlaying());
}

TEST_F(AudioTest, PitchShortensTheTimeAPlayLasts) {
    // At twice the pitch the 0.5 s clip lasts 0.25 s, so it still plays after 0.2 s and is over
    // after 0.3 s.
    loadSources(R"(, "pitch": 2)");
    speaker().play();
    world.frames(2, kFrame);
    EXPECT_TRUE(speaker().isPlaying());
    world.frames(1, kFrame);
    EXPECT_FALSE(speaker().isPlaying());
}

TEST_F(AudioTest, PlayRestartsFromTheBeginningAndStopSilencesAtOnce) {
    loadSources();
    speaker().play();
    world.frames(4, kFrame);
    // Without a restart the clip would have run for 0.8 s by the next check and been over for some
    // time.
    speaker().play();
    world.frames(4, kFrame);
    EXPECT_TRUE(speaker().isPlaying()) << "0.4 s after the second play";
    EXPECT_NEAR(speaker().playbackTime(), 0.4, 1e-5);
    // No frame runs between stop and the checks, so both the state and the next mix must change at
    // once.
    speaker().stop();
    EXPECT_FALSE(speaker().isPlaying());
    EXPECT_EQ(peak(), 0.0f);
}

TEST_F(AudioTest, ALoopingClipPlaysUntilStopped) {
    loadSources(R"(, "loop": true)");
    speaker().play();
    // Three seconds are six passes of the clip, so it has started over several times.
    world.frames(30, kFrame);
    EXPECT_TRUE(speaker().isPlaying());
    EXPECT_GT(peak(), 0.0f);
    speaker().stop();
    EXPECT_FALSE(speaker().isPlaying());
}

TEST_F(AudioTest, PlayOnAwakePlaysWhenTheSourceBecomesActive) {
    loadSources(R"(, "playOnAwake": true)");
    // No frame has run yet: the source starts during the load itself.
    EXPECT_TRUE(speaker().isPlaying());
    world.frames(6, kFrame);
    EXPECT_FALSE(speaker().isPlaying());
    GameObject* object = scene().findObject("Speaker");
    object->setActive(false);
    // Every activation starts the clip again, not just the first one, and again without waiting
    // for a frame.
    object->setActive(true);
    EXPECT_TRUE(speaker().isPlaying());
}

TEST_F(AudioTest, DeactivationStopsAndAnInactiveSourceDoesNotPlay) {
    // The clip loops, so reaching its end cannot be the reason it stops.
    loadSources(R"(, "loop": true)");
    speaker().play();
    GameObject* object = scene().findObject("Speaker");
    object->setActive(false);
    EXPECT_FALSE(speaker().isPlaying());
    // Playing an inactive source is refused with a warning. It is not remembered for the next
    // activation as far as isPlaying shows.
    speaker().play();
    EXPECT_FALSE(speaker().isPlaying());
    EXPECT_TRUE(logHas(LogLevel::Warning, "AudioSource on 'Speaker' cannot play while inactive"));
}

TEST_F(AudioTest, TheStateDumpShowsWhatPlays) {
    loadSources();
    speaker().play();
    world.frames(1, kFrame);
    HeadlessRunner runner(engine());
    const nlohmann::json dump = nlohmann::json::parse(runner.dump());
    // Collected by object path, so the comparison covers both sources at once and does not depend
    // on the order in the dump.
    std::map<std::string, bool> playing;
    for (const auto& object : dump["objects"]) {
        for (const auto& c : object["components"]) {
            if (c["type"] == "AudioSource") {
                playing[object["path"]] = c["fields"]["isPlaying"].get<bool>();
                EXPECT_TRUE(c["fields"]["clip"].is_string());
            }
        }
    }
    EXPECT_EQ(playing, (std::map<std::string, bool>{{"Speaker", true}, {"Quiet", false}}));
}

TEST_F(AudioTest, MasterVolumeIsClampedToZeroToOne) {
    struct Case {
        float set, read;
    };
    // Values in range come back unchanged, and infinity counts as too large. NaN needs a case of
    // its own because comparisons with it are false, so a plain clamp could let it through; it
    // must read as 0.
    const Case cases[] = {{0.25f, 0.25f},
                          {1.0f, 1.0f},
                          {0.0f, 0.0f},
                          {1.5f, 1.0f},
                          {-0.2f, 0.0f},
                          {std::numeric_limits<float>::infinity(), 1.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        audio().setMasterVolume(c.set);
        EXPECT_EQ(audio().masterVolume(), c.read) << "set to " << c.set;
    }
}

TEST_F(AudioTest, MasterVolumeOutlivesASceneLoad) {
    loadSources();
    audio().setMasterVolume(0.0f);
    world.addScene("Other", R"({"objects": [{ "name": "Nothing" }]})");
    engine().scenes().loadScene("Other");
    world.frames(2);
    // The checks below mean something only once the other scene is active, so the test ends here
    // if the switch did not happen.
    ASSERT_EQ(engine().scenes().activeSceneName(), "Other");
    EXPECT_EQ(audio().masterVolume(), 0.0f);
    EXPECT_TRUE(audio().sources().empty()) << "the old scene's sources left with it";
}

TEST_F(AudioTest, TheMixIsSilentAtVolumeZeroAndSoundsWhileASourcePlays) {
    loadSources();
    EXPECT_EQ(peak(), 0.0f) << "nothing plays";

    speaker().play();
    // A mix moves on through the clip. Each measurement is therefore preceded by a new play, so
    // that all three cover the same opening samples and their levels can be compared directly.
    const float full = peak();
    EXPECT_GT(full, 0.0f);
    EXPECT_LE(full, 1.0f);

    speaker().play();
    audio().setMasterVolume(0.5f);
    EXPECT_NEAR(peak(), full * 0.5f, 1e-4f);

    speaker().play();
    audio().setMasterVolume(0.0f);
    EXPECT_EQ(peak(), 0.0f);
}

TEST_F(AudioTest, TheMixEndsWithTheClipAndFillsEveryChannel) {
    loadSources();
    speaker().play();
    // Samples are interleaved, left and right in turn, so 256 frames need 512 values, and each
    // pair must match for a clip with one channel.
    std::vector<float> stereo(2 * 256);
    audio().mix(stereo.data(), 256, 22050, 2);
    for (std::size_t i = 0; i < stereo.size(); i += 2) {
        ASSERT_EQ(stereo[i], stereo[i + 1]);
    }
    // 0.5 s of clip at 22050 Hz is 11025 output frames; well past that the source has run dry.
    std::vector<float> rest(22050);
    // Without a channel count the mix writes one value per frame. It continues where the stereo
    // mix ended, although no game frame has run in between.
    audio().mix(rest.data(), 22050, 22050);
    EXPECT_GT(std::abs(rest[1000]), 0.0f);
    // The first mix took 256 of the 11025 frames, so the sound ends near index 10769. Starting at
    // 11100 leaves room for resampling at the end.
    for (std::size_t i = 11100; i < rest.size(); ++i) {
        ASSERT_EQ(rest[i], 0.0f) << "frame " << i;
    }
}

TEST_F(AudioTest, UnknownClipNamesAreLoadErrors) {
    const std::string error = loadError(R"({"objects": [{ "name": "Speaker", "components": [
        { "type": "AudioSource", "clip": "Boing" } ] }]})");
    // The message leads from the object through component and field to the bad name, so a misspelt
    // clip is found when the scene loads.
    EXPECT_NE(
        error.find("object 'Speaker': component 'AudioSource' field 'clip': unknown audio clip 'Boing'"),
        std::string::npos)
        << error;
}

TEST(AudioClipLibrary, EveryGameSoundHasAStandInAndRegisteredClipsWin) {
    Engine engine;
    test::addTestSystems(engine);
    AudioClipLibrary& library = AudioClipLibrary::of(engine);
    for (const char* name :
         {"GrappleWoosh", "Coin", "Crystal", "Damage", "ArrowSwoosh", "GemClaim", "Click", "Purchase"}) {
        SCOPED_TRACE(name);
        const std::shared_ptr<AudioClip> clip = library.find(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->sampleRate(), ClipSynth::kSampleRate);
        EXPECT_GT(clip->length(), 0.02);
        EXPECT_LT(clip->length(), 1.0);
        float loudest = 0.0f;
        for (const float s : clip->samples()) {
            // Must come before the maximum: std::max keeps its first argument when the second is
            // NaN, so a broken sample would otherwise go unnoticed.
            ASSERT_TRUE(std::isfinite(s));
            loudest = std::max(loudest, std::abs(s));
        }
        EXPECT_GT(loudest, 0.1f);
        EXPECT_LE(loudest, 1.0f);
        // Compares pointers: a second lookup returns the same clip object rather than synthesising
        // it again.
        EXPECT_EQ(library.find(name), clip) << "made once, then shared";
    }
    // An unknown name gives null here; turning that into an error is left to the scene load.
    EXPECT_EQ(library.find("Boing"), nullptr);

    const auto recorded = tone("Coin", 0.1f);
    // The synthesised Coin was already handed out above, and a registered clip still replaces it
    // for later lookups. An empty name or a null clip is refused with false.
    EXPECT_TRUE(library.registerClip("Coin", recorded));
    EXPECT_EQ(library.find("Coin"), recorded);
    EXPECT_FALSE(library.registerClip("", recorded));
    EXPECT_FALSE(library.registerClip("Nothing", nullptr));
}

TEST(AudioClipLibrary, MusicLoopsRepeatWithoutASeam) {
    for (const char* name : {"MenuMusic", "RunMusic"}) {
        SCOPED_TRACE(name);
        const std::shared_ptr<AudioClip> clip = ClipSynth::synthesize(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 4.0) << "long enough not to nag";
        const std::vector<float>& samples = clip->samples();
        ASSERT_FALSE(samples.empty());
        // When a loop wraps, the last sample is followed directly by the first. With both close to
        // zero and to each other, the level does not jump there.
        EXPECT_LT(std::abs(samples.front()), 0.01f);
        EXPECT_LT(std::abs(samples.back()), 0.01f);
        EXPECT_LT(std::abs(samples.back() - samples.front()), 0.01f) << "no click where it starts over";
        float loudest = 0.0f;
        for (const float s : samples) {
            ASSERT_TRUE(std::isfinite(s));
            loudest = std::max(loudest, std::abs(s));
        }
        EXPECT_GT(loudest, 0.1f);
    }
}

TEST(AudioClipLibrary, EveryStandInKnowsItsLengthBeforeItsSamplesAreMade) {
    for (const std::string_view name : ClipSynth::names()) {
        SCOPED_TRACE(name);
        const std::shared_ptr<AudioClip> clip = ClipSynth::synthesize(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(clip->samplesReady()) << "made only when asked for";
        // Count and length are read before samples() is called, because that call makes the
        // samples. The checks after it show that the promise was kept and that the length did not
        // change.
        const int promised = clip->sampleCount();
        const double length = clip->length();
        EXPECT_GT(promised, 0);
        EXPECT_EQ(clip->samples().size(), static_cast<std::size_t>(promised));
        EXPECT_TRUE(clip->samplesReady());
        EXPECT_EQ(clip->length(), length);
        // A second, separate clip object, so equal samples mean that the synthesis is repeatable,
        // not that the data is shared.
        const std::shared_ptr<AudioClip> again = ClipSynth::synthesize(name);
        EXPECT_EQ(again->samples(), clip->samples()) << "the same name gives the same samples";
    }
}

TEST(AudioClipLibrary, AMakerThatMissesItsCountIsCutOrPaddedToTheLengthPromised) {
    struct Case {
        int promised;
        std::size_t made;
    };
    // With 4 promised and 2 made, the result is 0.25, 0.25, 0, 0. With 9 made, the first 4 are
    // kept, and with 0 promised nothing is.
    for (const Case c : {Case{4, 2}, Case{4, 9}, Case{0, 3}}) {
        SCOPED_TRACE(std::to_string(c.promised) + " promised, " + std::to_string(c.made) + " made");
        const AudioClip clip("Odd", 1000, c.promised, [&] { return std::vector<float>(c.made, 0.25f); });
        ASSERT_EQ(clip.samples().size(), static_cast<std::size_t>(c.promised));
        for (std::size_t i = 0; i < clip.samples().size(); ++i) {
            EXPECT_EQ(clip.samples()[i], i < c.made ? 0.25f : 0.0f);
        }
    }
    // Without a maker the promised 50 is dropped and the count is 0, so sampleCount always agrees
    // with the samples that can be read.
    const AudioClip noMaker("None", 1000, 50, nullptr);
    EXPECT_EQ(noMaker.sampleCount(), 0) << "nothing to make: an empty clip, never a length without samples";
    EXPECT_TRUE(noMaker.samples().empty());
}

/// A source that plays the menu music as soon as its scene loads, as the shipped menu does.
constexpr const char* kMusicScene = R"({"objects": [{ "name": "Music", "components": [
    { "type": "AudioSource", "clip": "MenuMusic", "loop": true, "playOnAwake": true } ] }]})";

TEST_F(AudioTest, WithAListenerAPlayedClipIsMadeAsItStarts) {
    loadScene(kMusicScene);
    const AudioSource& music = component<AudioSource>("Music");
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(music.clip->samplesReady()) << "the first mix must not wait for the synthesis";
    // Looking a clip up does not make its samples; playing it does.
    EXPECT_FALSE(AudioClipLibrary::of(engine()).find("Coin")->samplesReady()) << "never played, never made";
}

TEST_F(AudioTest, WithoutAListenerSoundsPlayAsGameStateAndAreMadeOnlyForAMix) {
    // Must come before the load, because the music starts while the scene loads and would have its
    // samples made right then.
    audio().setListening(false);
    loadScene(kMusicScene);
    AudioSource& music = component<AudioSource>("Music");
    world.frames(30, kFrame);
    EXPECT_TRUE(music.isPlaying());
    // 30 frames of 0.1 s are 3 s; the bound lies a little lower to allow for rounding.
    EXPECT_GT(music.playbackTime(), 2.9);
    EXPECT_FALSE(music.clip->samplesReady());
    // The mix makes missing samples itself, so this call changes what samplesReady reports on the
    // next line.
    EXPECT_GT(peak(2048), 0.0f) << "a mix asked for after all still sounds";
    EXPECT_TRUE(music.clip->samplesReady());
}

TEST(AudioClipLibrary, TheHeadlessRunnerMakesNoSoundOfTheShippedMenu) {
    Engine engine;
    test::addTestSystems(engine);
    // Switched off before the menu is loaded, for the same reason as above: its music starts by
    // itself.
    Audio::of(engine).setListening(false);
    HeadlessRunner runner(engine, 1.0f / 60.0f);
    ASSERT_TRUE(engine.scenes().loadNow("Main"));
    ASSERT_TRUE(runner.run(30));
    AudioClipLibrary& library = AudioClipLibrary::of(engine);
    bool musicPlays = false;
    for (const AudioSource* source : Audio::of(engine).sources()) {
        // Establishes that the music really plays. Otherwise the check that no samples were made
        // would also hold for a silent menu. A source may have no clip, so that is tested before
        // its name is read.
        musicPlays = musicPlays ||
                     (source->clip != nullptr && source->clip->name() == "MenuMusic" && source->isPlaying());
    }
    EXPECT_TRUE(musicPlays) << "the menu's music plays as game state";
    for (const std::string_view name : ClipSynth::names()) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(library.find(name)->samplesReady());
    }
}

} // namespace
} // namespace orbit
