/*
 * Tracks by game time whether a source plays and leaves the sound itself to Audio. play() resets
 * both the start time, which isPlaying() measures from, and the cursor that Audio::mix moves on.
 * Enabling joins Audio's list before a possible play(), and disabling stops the source before
 * leaving it.
 */
#include "platform/audio/AudioSource.h"

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

#include <algorithm>

namespace orbit {

float AudioSource::effectivePitch() const {
    // The floor keeps the mix cursor moving forward and lets a clip that doesn't loop reach its
    // end, even at pitch 0 or below.
    return std::max(pitch, 0.01f);
}

void AudioSource::play() {
    if (clip == nullptr) {
        log().warning("AudioSource on '" + gameObject().path() + "' has no clip to play");
        return;
    }
    if (!isActiveAndEnabled()) {
        log().warning("AudioSource on '" + gameObject().path() + "' cannot play while inactive or disabled");
        return;
    }
    if (const Audio* audio = engine().findSystem<Audio>(); audio != nullptr && audio->listening()) {
        clip->samples();
    }
    playing_ = true;
    playingShown_ = true;
    startTime_ = time().time();
    cursor_ = 0.0;
}

void AudioSource::stop() {
    playing_ = false;
    playingShown_ = false;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || clip == nullptr) {
        return false;
    }
    // A 0.5 s clip at pitch 2 ends after 0.25 s of game time, when playbackTime() reaches 0.5.
    return loop || playbackTime() < clip->length();
}

double AudioSource::playbackTime() const {
    return playing_ ? (time().time() - startTime_) * effectivePitch() : 0.0;
}

void AudioSource::OnEnable() {
    if (Audio* audio = engine().findSystem<Audio>()) {
        audio->add(*this);
    }
    if (playOnAwake && clip != nullptr) {
        play();
    }
}

void AudioSource::OnDisable() {
    stop();
    if (Audio* audio = engine().findSystem<Audio>()) {
        audio->remove(*this);
    }
}

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("isPlaying", &AudioSource::playingShown_)
        .method("play", &AudioSource::play)
        .method("stop", &AudioSource::stop);
}
ORBIT_REGISTER_COMPONENT(AudioSource);

} // namespace orbit
