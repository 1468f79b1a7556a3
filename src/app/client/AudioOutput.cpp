/*
 * Opens an SDL device and carries sound to it across two threads: pump mixes and pushes into the
 * ring, while SDL's audio thread calls fill to pop from it. The ring and the starvation counter
 * are what the two threads share once sound runs. Ring sizes count samples, while pump reckons in
 * frames of one sample per channel, hence the conversions by channels_.
 */
#include "app/client/AudioOutput.h"

#include "platform/Log.h"
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

namespace orbit::client {
std::unique_ptr<AudioOutput> AudioOutput::open(Log& log) {
    std::unique_ptr<AudioOutput> output(new AudioOutput());
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioOutput::fill;
    want.userdata = output.get();
    SDL_AudioSpec have{};
    // The second attempt runs only if the first left no device. The driver hint has to be set
    // before the audio subsystem starts again, because SDL chooses its driver then.
    for (int attempt = 0; attempt < 2 && output->device_ == 0; ++attempt) {
        if (attempt == 1) {
            log.warning(std::string("no sound device (") + SDL_GetError() +
                        "): sound goes to the dummy driver");
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            // The format stays float (SDL converts for the device); rate and channels follow the device.
            output->device_ = SDL_OpenAudioDevice(
                nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        }
    }
    if (output->device_ == 0) {
        log.error(std::string("sound is off: ") + SDL_GetError());
        return nullptr;
    }
    output->sampleRate_ = have.freq;
    output->channels_ = std::max<int>(have.channels, 1);
    const char* driver = SDL_GetCurrentAudioDriver();
    output->driver_ = driver != nullptr ? driver : "";
    const auto channels = static_cast<std::size_t>(output->channels_);
    // Room for the longest queue plus one device buffer, in samples: at 48000 Hz, stereo, with a
    // 1024-frame buffer, (9600 + 1024) * 2 = 21248.
    output->ring_ = std::make_unique<AudioRing>(
        (static_cast<std::size_t>(std::ceil(kMaxQueued * have.freq)) + have.samples) * channels);
    log.info("sound: " + output->driver_ + ", " + std::to_string(output->sampleRate_) + " Hz, " +
             std::to_string(output->channels_) + " channel(s)");
    SDL_PauseAudioDevice(output->device_, 0);
    return output;
}

AudioOutput::~AudioOutput() {
    // Closing waits for a running callback, so the ring outlives every read of it.
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
    }
}

void AudioOutput::pump(Audio& audio, float seconds) {
    const auto rate = static_cast<double>(sampleRate_);
    // The fraction of a frame is carried to the next call, so rounding down doesn't slowly drain
    // the queue. Negative time counts as zero.
    carry_ += std::max(0.0f, seconds) * rate;
    auto frames = static_cast<std::size_t>(carry_);
    carry_ -= static_cast<double>(frames);
    const std::size_t queued = ring_->size() / static_cast<std::size_t>(channels_);
    const auto least = static_cast<std::size_t>(kMinQueued * rate);
    const auto most = static_cast<std::size_t>(kMaxQueued * rate);
    // At 48000 Hz the limits are 2880 and 9600 frames. With 1000 queued, a share of 800 is raised
    // to 1880; with 9500 queued it is cut to 100.
    if (queued + frames < least) {
        frames = least - queued;
    }
    if (queued + frames > most) {
        frames = most > queued ? most - queued : 0;
    }
    if (frames == 0) {
        return;
    }
    scratch_.resize(frames * static_cast<std::size_t>(channels_));
    audio.mix(scratch_.data(), static_cast<int>(frames), sampleRate_, channels_);
    ring_->push(scratch_.data(), scratch_.size());
}

void SDLCALL AudioOutput::fill(void* self, Uint8* stream, int bytes) {
    auto& output = *static_cast<AudioOutput*>(self);
    float* out = reinterpret_cast<float*>(stream);
    const std::size_t wanted = static_cast<std::size_t>(bytes) / sizeof(float);
    const std::size_t got = output.ring_->pop(out, wanted);
    // SDL expects the whole buffer to be written, so the shortfall becomes silence. The counter is
    // only a tally and orders no other data, so relaxed access is enough.
    if (got < wanted) {
        std::fill(out + got, out + wanted, 0.0f);
        output.starved_.fetch_add(wanted - got, std::memory_order_relaxed);
    }
}

} // namespace orbit::client
