#pragma once
/// A sound in memory: mono float samples in -1..1 at a sample rate. Clips are immutable once made
/// and shared by std::shared_ptr between the library and every source playing them.

#include <memory>
#include <string>
#include <vector>

namespace orbit {

class AudioClip {
public:
    /// A clip of `samples` at `sampleRate` samples per second (raised to at least 1).
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    /// The name the library knows the clip by.
    const std::string& name() const { return name_; }
    /// Samples per second.
    int sampleRate() const { return sampleRate_; }
    /// The mono samples, -1..1.
    const std::vector<float>& samples() const { return samples_; }
    /// Number of samples.
    int sampleCount() const { return static_cast<int>(samples_.size()); }
    /// Duration in seconds.
    double length() const { return static_cast<double>(samples_.size()) / sampleRate_; }

private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
};

template <typename T> struct FieldCodec;
struct CustomCodec;
/// Scene files name a clip of the engine's AudioClipLibrary ("Coin"), or null for none.
template <> struct FieldCodec<std::shared_ptr<AudioClip>> { static const CustomCodec& codec(); };

} // namespace orbit
