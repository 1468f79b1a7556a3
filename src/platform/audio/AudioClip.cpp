/*
 * Holds a clip's samples, either given up front or computed once on demand, with the count fixed
 * at construction in both cases.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>

namespace orbit {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(std::max(sampleRate, 1)),
      sampleCount_(static_cast<int>(samples.size())), ready_(true), samples_(std::move(samples)) {}

// The count tests the parameter make before make_ takes it over, which relies on the order the
// members are declared in.
AudioClip::AudioClip(std::string name, int sampleRate, int sampleCount, SampleMaker make)
    : name_(std::move(name)), sampleRate_(std::max(sampleRate, 1)),
      sampleCount_(make != nullptr ? std::max(sampleCount, 0) : 0), make_(std::move(make)),
      ready_(make_ == nullptr) {}

const std::vector<float>& AudioClip::samples() const {
    if (!ready_.load(std::memory_order_acquire)) {
        std::call_once(made_, [this] {
            samples_ = make_();
            samples_.resize(static_cast<std::size_t>(sampleCount_), 0.0f);
            // Stored last, so a thread that reads true also sees the finished vector.
            ready_.store(true, std::memory_order_release);
        });
    }
    return samples_;
}

bool AudioClip::samplesReady() const {
    return ready_.load(std::memory_order_acquire);
}

} // namespace orbit
