#pragma once
/// A sound that can be played on an object (the coin blip, the damage crunch). Playing is game state:
/// a played clip counts as playing for its length of game time divided by the pitch, or until
/// stopped when it loops, whether or not a sound device is there. The Audio system mixes whatever is
/// playing for the speakers. A source that becomes inactive or disabled stops.

#include "platform/audio/AudioClip.h"
#include "platform/scene/Reflection.h"

#include <memory>

namespace orbit {

class Audio;

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip; ///< the sound; nullptr plays nothing
    float volume = 1.0f;             ///< loudness 0..1 (values outside are clamped when mixed)
    float pitch = 1.0f;              ///< playback rate: 2 plays an octave up in half the time (at least 0.01)
    bool loop = false;               ///< start over at the end until stopped
    bool playOnAwake = false; ///< play whenever the source becomes active and enabled; off, as most sources
                              ///< are effects played by code

    /// Starts the clip from the beginning (also when it was playing). Without a clip, or on an inactive
    /// source, nothing plays and a warning is logged.
    void play();
    /// Silences the source at once.
    void stop();
    /// True from play() until the clip's length / pitch of game time has passed (or stop(); loops play on).
    bool isPlaying() const;
    /// Seconds of the clip played since play() (game time x pitch; grows past the length for loops).
    double playbackTime() const;

    /// Joins the mix; plays when playOnAwake.
    void OnEnable() override;
    /// Stops and leaves the mix.
    void OnDisable() override;

    static void Describe(TypeBuilder<AudioSource>& type);

private:
    friend class Audio;

    float effectivePitch() const;

    bool playing_ = false;
    bool playingShown_ = false; // isPlaying() as of the last frame end, for the state dump
    double startTime_ = 0.0;
    double cursor_ = 0.0; // position of the mix in clip samples
};

} // namespace orbit
