#include "platform/audio/AudioClip.h"

#include <algorithm>

namespace orbit {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(std::max(sampleRate, 1)), samples_(std::move(samples)) {}

} // namespace orbit
