#pragma once
/// The game's sound out of an SDL audio device (32-bit float, stereo where the device allows). The mix is
/// engine state and the engine runs on the game thread only, so the game thread mixes each frame's share
/// (frame time x sample rate) into a lock-free ring and the device's callback only copies out of it; the
/// callback never touches an engine object. The ring is kept between about 60 and 200 ms full: after a
/// stall the game mixes ahead to refill it, and it never mixes more than that ahead of the speakers.
///
/// Where no device opens (a machine without sound), SDL's audio is restarted on its "dummy" driver, which
/// consumes samples at the normal rate, so the game behaves the same.

#include "app/client/AudioRing.h"

#include <SDL.h>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orbit {
class Audio;
class Log;
} // namespace orbit

namespace orbit::client {

class AudioOutput {
public:
    /// Seconds of sound kept queued at least and at most.
    static constexpr double kMinQueued = 0.06;
    static constexpr double kMaxQueued = 0.2;

    /// Opens the default device, falling back to the dummy driver; nullptr (with the reason on the log)
    /// when neither opens.
    static std::unique_ptr<AudioOutput> open(Log& log);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    /// Game thread, once per frame: mixes `seconds` of sound (more after a stall) into the queue.
    void pump(Audio& audio, float seconds);

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    /// The SDL driver that plays ("pulseaudio", "alsa", "dummy" ...).
    const std::string& driver() const { return driver_; }
    /// Samples the device asked for when the queue was empty (filled with silence).
    std::uint64_t starvedSamples() const { return starved_.load(std::memory_order_relaxed); }

private:
    AudioOutput() = default;
    static void SDLCALL fill(void* self, Uint8* stream, int bytes);

    // Made once the device has said its format, before it is unpaused: the callback never runs earlier.
    std::unique_ptr<AudioRing> ring_;
    SDL_AudioDeviceID device_ = 0;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::string driver_;
    double carry_ = 0.0;
    std::vector<float> scratch_;
    std::atomic<std::uint64_t> starved_{0};
};

} // namespace orbit::client
