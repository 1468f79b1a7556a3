/*
 * Mixes the playing sources into one float buffer and settles their state at the end of a frame.
 * AudioSource objects enter and leave the list through add and remove; mix reads each one's clip,
 * pitch and cursor, then writes the cursor back. Two clocks run side by side: mix advances by
 * output frames, while frameEnd ends a source by game time, through AudioSource::isPlaying.
 */
#include "platform/audio/Audio.h"

#include "platform/Assert.h"
#include "platform/Mathf.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Engine.h"

#include <algorithm>
#include <cmath>

namespace orbit {

Audio& Audio::of(Engine& engine) {
    Audio* audio = engine.findSystem<Audio>();
    ORBIT_ASSERT(audio != nullptr, "the engine has no Audio system");
    return *audio;
}

void Audio::setMasterVolume(float volume) {
    // NaN is caught first because comparisons with it are false, so a clamp alone could pass it on
    // into the mix.
    masterVolume_ = std::isnan(volume) ? 0.0f : Mathf::Clamp01(volume);
}

void Audio::add(AudioSource& source) {
    // The list holds plain pointers and owns nothing, so a source must be removed before it is
    // destroyed.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) {
        sources_.push_back(&source);
    }
}

void Audio::remove(AudioSource& source) {
    std::erase(sources_, &source);
}

void Audio::frameEnd(Engine&) {
    for (AudioSource* source : sources_) {
        if (source->playing_ && !source->isPlaying()) {
            source->playing_ = false;
        }
        source->playingShown_ = source->isPlaying();
    }
}

void Audio::mix(float* out, int frames, int sampleRate, int channels) {
    if (out == nullptr || frames <= 0 || channels <= 0) {
        return;
    }
    const auto total = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
    std::fill(out, out + total, 0.0f);
    // The buffer is already silent here, and returning keeps a zero rate out of the division
    // below.
    if (sampleRate <= 0) {
        return;
    }
    for (AudioSource* source : sources_) {
        if (!source->playing_ || source->clip == nullptr || source->clip->sampleCount() == 0) {
            continue;
        }
        const std::vector<float>& samples = source->clip->samples();
        const double count = static_cast<double>(samples.size());
        // Clip samples per output frame: a 22050 Hz clip mixed at 44100 Hz with pitch 1 steps by
        // 0.5, so every second frame falls midway between two samples.
        const double step =
            static_cast<double>(source->clip->sampleRate()) / sampleRate * source->effectivePitch();
        // Silent sources still move on, so turning the volume up again resumes in the right place.
        const float gain = Mathf::Clamp01(source->volume) * masterVolume_;
        double cursor = source->cursor_;
        for (int frame = 0; frame < frames; ++frame) {
            if (cursor >= count) {
                if (!source->loop) {
                    break;
                }
                // Keeps the fraction and copes with a step longer than the clip: cursor 250.5 in
                // 100 samples goes on at 50.5.
                cursor = std::fmod(cursor, count);
            }
            const auto index = static_cast<std::size_t>(cursor);
            const auto fraction = static_cast<float>(cursor - static_cast<double>(index));
            const float next =
                index + 1 < samples.size() ? samples[index + 1] : (source->loop ? samples[0] : 0.0f);
            const float value = (samples[index] + (next - samples[index]) * fraction) * gain;
            for (int c = 0; c < channels; ++c) {
                out[static_cast<std::size_t>(frame) * static_cast<std::size_t>(channels) +
                    static_cast<std::size_t>(c)] += value;
            }
            cursor += step;
        }
        source->cursor_ = cursor;
    }
    for (std::size_t i = 0; i < total; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
}

} // namespace orbit
