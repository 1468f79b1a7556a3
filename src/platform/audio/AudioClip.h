#pragma once
/// A sound in memory: mono float samples in -1..1 at a sample rate. Clips are immutable once made
/// and shared by std::shared_ptr between the library and every source playing them. A clip may be made
/// from a recipe instead of samples: its length is known at once and the samples are computed the first
/// time they are asked for, so a sound nobody hears costs nothing.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orbit {

class AudioClip {
public:
    /// Makes the samples of a clip made from a recipe; it must give exactly the promised count.
    using SampleMaker = std::function<std::vector<float>()>;

    /// A clip of `samples` at `sampleRate` samples per second (raised to at least 1).
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    /// A clip of `sampleCount` samples that `make` computes on the first call of samples(); a maker that
    /// gives another count is cut or padded with silence, so the length never changes.
    AudioClip(std::string name, int sampleRate, int sampleCount, SampleMaker make);

    /// The name the library knows the clip by.
    const std::string& name() const { return name_; }
    /// Samples per second.
    int sampleRate() const { return sampleRate_; }
    /// The mono samples, -1..1; the first call on a clip made from a recipe computes them (safe from any
    /// thread; a second caller waits for the first).
    const std::vector<float>& samples() const;
    /// Number of samples, without computing them.
    int sampleCount() const { return sampleCount_; }
    /// Duration in seconds.
    double length() const { return static_cast<double>(sampleCount_) / sampleRate_; }
    /// True once the samples are in memory.
    bool samplesReady() const;

private:
    std::string name_;
    int sampleRate_;
    int sampleCount_;
    SampleMaker make_; ///< empty for a clip made from samples
    mutable std::once_flag made_;
    mutable std::atomic<bool> ready_;
    mutable std::vector<float> samples_;
};

template <typename T> struct FieldCodec;
struct CustomCodec;
/// Scene files name a clip of the engine's AudioClipLibrary ("Coin"), or null for none.
template <> struct FieldCodec<std::shared_ptr<AudioClip>> { static const CustomCodec& codec(); };

} // namespace orbit
