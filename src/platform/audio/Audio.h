#pragma once
/// The engine's sound output: the master volume over every source, and the mix of the sources that
/// play. It lives in the engine, so the master volume stays as set across scene loads. Sources add
/// themselves while active and enabled. Without a sound device nothing calls mix() and everything
/// else behaves the same, since whether a source plays is game state (see AudioSource).

#include "platform/scene/EngineSystem.h"

#include <vector>

namespace orbit {

class AudioSource;
class Engine;

class Audio : public EngineSystem {
public:
    /// The engine's audio system (one of the standard systems).
    static Audio& of(Engine& engine);

    /// Loudness of all output, 0..1.
    float masterVolume() const { return masterVolume_; }
    /// Sets the master volume, clamped to 0..1 (NaN counts as 0).
    void setMasterVolume(float volume);

    /// Writes the next `frames` frames of the mix (interleaved, the same signal on each of `channels`)
    /// at `sampleRate`, overwriting `out`, and moves every playing source on by that much. Call it on
    /// the game thread (the desktop app queues the mix each frame, or locks its audio callback out
    /// while a frame runs). Output stays within -1..1.
    void mix(float* out, int frames, int sampleRate, int channels = 1);

    /// Whether anything hears the mix (on unless turned off). Played clips are made ready as they start
    /// while something listens, so the first mix of a sound never waits for it; with no listener (the
    /// headless runner) a clip made from a recipe stays unmade until a mix asks for it.
    bool listening() const { return listening_; }
    /// Turns preparing played clips on or off; playing itself is the same either way.
    void setListening(bool listening) { listening_ = listening; }

    /// The active and enabled sources, in the order they became so.
    const std::vector<AudioSource*>& sources() const { return sources_; }
    /// Called by a source as it becomes active and enabled.
    void add(AudioSource& source);
    /// Called by a source as it stops being active and enabled.
    void remove(AudioSource& source);

    /// Ends sources whose clip has run out, after the frame's components ran.
    void frameEnd(Engine& engine) override;

private:
    float masterVolume_ = 1.0f;
    bool listening_ = true;
    std::vector<AudioSource*> sources_;
};

} // namespace orbit
