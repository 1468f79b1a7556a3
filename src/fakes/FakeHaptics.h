#pragma once
/// Haptics for tests and the headless runner: records every call, plays
/// nothing.

#include "platform/services/Haptics.h"

#include <vector>

namespace orbit {

/// One call as the game made it.
struct HapticCall {
    enum class Kind { Constant, Emphasis, Preset };
    Kind kind = Kind::Constant;                  ///< which of the three calls
    float amplitude = 0;                         ///< Constant and Emphasis
    float frequency = 0;                         ///< Constant and Emphasis
    float durationSeconds = 0;                   ///< Constant only
    HapticPreset preset = HapticPreset::Failure; ///< Preset only

    friend bool operator==(const HapticCall&, const HapticCall&) = default;
};

class FakeHaptics final : public Haptics {
public:
    void constant(float amplitude, float frequency, float durationSeconds) override {
        calls_.push_back({HapticCall::Kind::Constant, amplitude, frequency, durationSeconds});
    }
    void emphasis(float amplitude, float frequency) override {
        calls_.push_back({HapticCall::Kind::Emphasis, amplitude, frequency});
    }
    void playPreset(HapticPreset preset) override {
        HapticCall call;
        call.kind = HapticCall::Kind::Preset;
        call.preset = preset;
        calls_.push_back(call);
    }

    /// Every call so far, oldest first, with the values exactly as given.
    const std::vector<HapticCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    std::vector<HapticCall> calls_;
};

} // namespace orbit
