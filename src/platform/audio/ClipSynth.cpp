#include "platform/audio/ClipSynth.h"

#include "platform/Mathf.h"
#include "platform/Random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace orbit::ClipSynth {
namespace {

constexpr float kTwoPi = 2.0f * Mathf::PI;

/// Signal state shared by the voices of one clip.
struct Voice {
    int sampleRate;
    Random noise{0x0c1a5};

    int samplesFor(float seconds) const {
        return static_cast<int>(std::lround(seconds * static_cast<float>(sampleRate)));
    }
    float white() { return noise.Range(-1.0f, 1.0f); }
};

/// A 5 ms fade-in and an exponential fall: no clicks at the start, a natural tail.
float envelope(float t, float decaySeconds) {
    const float attack = std::min(t / 0.005f, 1.0f);
    return attack * std::exp(-t / decaySeconds);
}

/// Fades the last few milliseconds to silence so a clip never ends on a step.
void fadeTail(std::vector<float>& samples, int sampleRate) {
    const int fade = std::min(static_cast<int>(samples.size()), sampleRate / 200);
    for (int i = 0; i < fade; ++i) {
        samples[samples.size() - 1 - static_cast<std::size_t>(i)] *=
            static_cast<float>(i) / static_cast<float>(fade);
    }
}

/// Scales to a comfortable peak, leaving headroom for several sounds at once.
void normalise(std::vector<float>& samples, float peak = 0.8f) {
    float loudest = 0.0f;
    for (const float s : samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    if (loudest > 0.0f) {
        for (float& s : samples) {
            s *= peak / loudest;
        }
    }
}

/// Air rushing past: noise through a band whose centre follows `centreHz(t)`.
void sweep(Voice& v, std::vector<float>& out, const std::function<float(float)>& centreHz,
           float decaySeconds) {
    float low = 0.0f;
    float lower = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(v.sampleRate);
        const float f = centreHz(t);
        // Two one-pole low-passes an octave apart; their difference is a soft band-pass around f.
        const float a = 1.0f - std::exp(-kTwoPi * f / static_cast<float>(v.sampleRate));
        const float b = 1.0f - std::exp(-kTwoPi * f * 0.5f / static_cast<float>(v.sampleRate));
        const float n = v.white();
        low += a * (n - low);
        lower += b * (n - lower);
        out[i] = (low - lower) * envelope(t, decaySeconds) * std::min(t / 0.04f, 1.0f);
    }
}

/// A ringing note with a few partials; `partials` holds (frequency ratio, level, decay seconds).
void bell(std::vector<float>& out, int sampleRate, float startSeconds, float hz,
          std::initializer_list<std::array<float, 3>> partials) {
    const auto start = static_cast<std::size_t>(startSeconds * static_cast<float>(sampleRate));
    for (std::size_t i = start; i < out.size(); ++i) {
        const float t = static_cast<float>(i - start) / static_cast<float>(sampleRate);
        float s = 0.0f;
        for (const auto& [ratio, level, decay] : partials) {
            s += level * std::sin(kTwoPi * hz * ratio * t) * envelope(t, decay);
        }
        out[i] += s;
    }
}

constexpr float kGrappleWooshSeconds = 0.35f;

void grappleWoosh(Voice& v, std::vector<float>& out) {
    sweep(
        v, out, [](float t) { return 400.0f + 2600.0f * std::sin(Mathf::PI * t / kGrappleWooshSeconds); },
        0.2f);
}

void arrowSwoosh(Voice& v, std::vector<float>& out) {
    sweep(
        v, out, [](float t) { return 3500.0f - 10000.0f * t; }, 0.09f);
}

void coin(Voice& v, std::vector<float>& out) {
    bell(out, v.sampleRate, 0.0f, 987.8f, {{1.0f, 0.6f, 0.04f}, {3.0f, 0.15f, 0.02f}});
    bell(out, v.sampleRate, 0.07f, 1318.5f, {{1.0f, 0.7f, 0.08f}, {3.0f, 0.15f, 0.03f}});
}

void crystal(Voice& v, std::vector<float>& out) {
    bell(out, v.sampleRate, 0.0f, 1568.0f, {{1.0f, 0.6f, 0.15f}, {1.5f, 0.3f, 0.1f}, {2.76f, 0.2f, 0.05f}});
    bell(out, v.sampleRate, 0.05f, 2093.0f, {{1.0f, 0.4f, 0.12f}, {2.0f, 0.15f, 0.06f}});
}

void damage(Voice& v, std::vector<float>& out) {
    float rumble = 0.0f;
    float phase = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(v.sampleRate);
        const float cutoff = 200.0f + 1200.0f * std::exp(-t / 0.08f);
        rumble +=
            (1.0f - std::exp(-kTwoPi * cutoff / static_cast<float>(v.sampleRate))) * (v.white() - rumble);
        // A thud falling from 180 Hz towards 50 Hz under the crunch.
        phase += kTwoPi * (50.0f + 130.0f * std::exp(-t / 0.1f)) / static_cast<float>(v.sampleRate);
        out[i] = (1.4f * rumble + 0.6f * std::sin(phase)) * envelope(t, 0.15f);
    }
}

void gemClaim(Voice& v, std::vector<float>& out) {
    const float notes[] = {1046.5f, 1318.5f, 1568.0f};
    for (int k = 0; k < 3; ++k) {
        bell(out, v.sampleRate, 0.1f * static_cast<float>(k), notes[k],
             {{1.0f, 0.5f, 0.18f}, {2.0f, 0.12f, 0.08f}});
    }
}

void click(Voice& v, std::vector<float>& out) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(v.sampleRate);
        out[i] = (std::sin(kTwoPi * 2000.0f * t) + 0.3f * v.white()) * envelope(t, 0.008f);
    }
}

void purchase(Voice& v, std::vector<float>& out) {
    const float notes[] = {784.0f, 987.8f, 1174.7f, 1568.0f};
    for (int k = 0; k < 4; ++k) {
        bell(out, v.sampleRate, 0.07f * static_cast<float>(k), notes[k],
             {{1.0f, 0.5f, k == 3 ? 0.3f : 0.12f}, {2.0f, 0.15f, 0.06f}, {3.0f, 0.08f, 0.04f}});
    }
}

/// A bell-like note that stops once it has faded below hearing (eight decay times), so a long clip of
/// many notes costs only the notes' own lengths.
void pluck(std::vector<float>& out, int sampleRate, float startSeconds, float hz, float level, float decay) {
    const auto start = static_cast<std::size_t>(startSeconds * static_cast<float>(sampleRate));
    const auto count = static_cast<std::size_t>(8.0f * decay * static_cast<float>(sampleRate));
    for (std::size_t i = 0; i < count && start + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        out[start + i] += level * envelope(t, decay) *
                          (std::sin(kTwoPi * hz * t) + 0.2f * std::sin(kTwoPi * 2.0f * hz * t));
    }
}

/// A soft held chord: a few detuned sines under a slow swell, silent again at the end of its slot.
void pad(std::vector<float>& out, int sampleRate, float startSeconds, float seconds,
         std::initializer_list<float> hz, float level) {
    const auto start = static_cast<std::size_t>(startSeconds * static_cast<float>(sampleRate));
    const auto count = static_cast<std::size_t>(seconds * static_cast<float>(sampleRate));
    for (std::size_t i = 0; i < count && start + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        const float swell = std::sin(Mathf::PI * t / seconds);
        float s = 0.0f;
        for (const float f : hz) {
            s += std::sin(kTwoPi * f * t) + 0.5f * std::sin(kTwoPi * f * 1.003f * t);
        }
        out[start + i] += level * swell * swell * s;
    }
}

/// Four chords of `bar` seconds each, with a note of the chord plucked every `step` seconds over them.
/// The loop is a whole number of bars and every voice is silent at its edges, so it repeats seamlessly.
void loop(Voice& v, std::vector<float>& out, float bar, float step, float padLevel, float pluckLevel,
          float octave) {
    static constexpr std::array<std::array<float, 3>, 4> kChords{{
        {261.6f, 329.6f, 392.0f}, // C
        {220.0f, 261.6f, 329.6f}, // A minor
        {174.6f, 220.0f, 261.6f}, // F
        {196.0f, 246.9f, 293.7f}, // G
    }};
    const float pluckDecay = step * 0.6f;
    for (std::size_t c = 0; c < kChords.size(); ++c) {
        const auto& [a, b, d] = kChords[c];
        const float at = bar * static_cast<float>(c);
        pad(out, v.sampleRate, at, bar, {a * 0.5f, b * 0.5f, d * 0.5f}, padLevel);
        const int plucks = static_cast<int>(std::lround(bar / step));
        // The loop's very last pluck would ring past its end and be cut: it is left out.
        const int played = c + 1 == kChords.size() ? plucks - 1 : plucks;
        for (int k = 0; k < played; ++k) {
            const float note = kChords[c][static_cast<std::size_t>(k) % 3] * octave;
            pluck(out, v.sampleRate, at + step * static_cast<float>(k), note, pluckLevel, pluckDecay);
        }
    }
}

constexpr float kMenuBar = 2.4f;
constexpr float kRunBar = 1.6f;

void menuMusic(Voice& v, std::vector<float>& out) {
    loop(v, out, kMenuBar, 0.6f, 0.25f, 0.5f, 2.0f);
}

void runMusic(Voice& v, std::vector<float>& out) {
    loop(v, out, kRunBar, 0.2f, 0.2f, 0.45f, 1.0f);
}

/// A stand-in: its length, so a clip knows it before any sample is made, and how to fill that length.
struct Recipe {
    std::string_view name;
    float seconds;
    void (*make)(Voice&, std::vector<float>&);
};

constexpr std::array kRecipes{
    Recipe{"GrappleWoosh", kGrappleWooshSeconds, &grappleWoosh},
    Recipe{"Coin", 0.22f, &coin},
    Recipe{"Crystal", 0.45f, &crystal},
    Recipe{"Damage", 0.5f, &damage},
    Recipe{"ArrowSwoosh", 0.25f, &arrowSwoosh},
    Recipe{"GemClaim", 0.6f, &gemClaim},
    Recipe{"Click", 0.04f, &click},
    Recipe{"Purchase", 0.9f, &purchase},
    // A loop is four bars.
    Recipe{"MenuMusic", kMenuBar * 4.0f, &menuMusic},
    Recipe{"RunMusic", kRunBar * 4.0f, &runMusic},
};

constexpr auto kNames = [] {
    std::array<std::string_view, kRecipes.size()> names{};
    for (std::size_t i = 0; i < kRecipes.size(); ++i) {
        names[i] = kRecipes[i].name;
    }
    return names;
}();

} // namespace

std::span<const std::string_view> names() {
    return kNames;
}

std::shared_ptr<AudioClip> synthesize(std::string_view name, int sampleRate) {
    const auto recipe =
        std::find_if(kRecipes.begin(), kRecipes.end(), [&](const Recipe& r) { return r.name == name; });
    if (recipe == kRecipes.end()) {
        return nullptr;
    }
    const int rate = std::max(sampleRate, 1000);
    const int count = Voice{rate}.samplesFor(recipe->seconds);
    // Made when first heard: a scene names every sound it may play, and most are never played in a run.
    auto make = [make = recipe->make, rate, count] {
        Voice voice{rate};
        std::vector<float> samples(static_cast<std::size_t>(count));
        make(voice, samples);
        normalise(samples);
        fadeTail(samples, voice.sampleRate);
        return samples;
    };
    return std::make_shared<AudioClip>(std::string(name), rate, count, std::move(make));
}

} // namespace orbit::ClipSynth
