/*
 * Picks an effects level from measured frame times and maps each level to the passes it keeps.
 * Frames gather in a window, whose median moves the level by at most one step; then the window
 * starts afresh. After a change, a number of frames is ignored before measuring resumes.
 */
#include "app/client/EffectsGovernor.h"

#include <algorithm>

namespace orbit::client {
namespace {

constexpr int kLeanest = static_cast<int>(EffectsLevel::Plain);

// Takes a copy because nth_element reorders it, and needs at least one sample. For 9, 5, 7, 6 the
// upper middle is 7, the largest value before it is 6, and the result is 6.5.
double medianOf(std::vector<double> samples) {
    const std::size_t middle = samples.size() / 2;
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(middle), samples.end());
    const double upper = samples[middle];
    if (samples.size() % 2 == 1) {
        return upper;
    }
    return (upper +
            *std::max_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(middle))) /
           2.0;
}

} // namespace

EffectsChoice effectsAt(EffectsLevel level) {
    switch (level) {
    case EffectsLevel::Full:
        return {};
    case EffectsLevel::SmallBloom:
        return {true, 8, 5, true};
    // From here down bloom is off, so the divisor and tap count only fill their places.
    case EffectsLevel::NoBloom:
        return {false, 8, 5, true};
    case EffectsLevel::NoMultisample:
        return {false, 8, 5, false};
    case EffectsLevel::Plain:
        return {false, 8, 5, false, false};
    }
    return {};
}

std::string describeEffects(EffectsLevel level) {
    const EffectsChoice choice = effectsAt(level);
    return "bloom " +
           (choice.bloom ? "1/" + std::to_string(choice.bloomDivisor) + " size, " +
                               std::to_string(choice.bloomTaps) + " taps"
                         : std::string("off")) +
           ", multisampling " + (choice.multisample ? "on" : "off") +
           (choice.detail ? "" : ", plain sky and surfaces");
}

EffectsGovernor::EffectsGovernor(Settings settings)
    : settings_(settings), patience_(std::max(settings.raiseAfterWindows, 1)),
      settling_(settings.settleFrames) {
    // At least one frame per window, so the median always has a sample.
    settings_.windowFrames = std::max(settings_.windowFrames, 1);
    window_.reserve(static_cast<std::size_t>(settings_.windowFrames));
}

bool EffectsGovernor::addFrame(double seconds) {
    if (settling_ > 0) {
        --settling_;
        return false;
    }
    window_.push_back(seconds);
    if (window_.size() < static_cast<std::size_t>(settings_.windowFrames)) {
        return false;
    }
    const double median = medianOf(window_);
    window_.clear();
    int level = static_cast<int>(level_);
    if (median > settings_.budgetSeconds) {
        quickWindows_ = 0;
        // At the leanest level a slow window changes nothing, and the wait is not doubled either.
        if (level < kLeanest) {
            // The step just raised was too slow in its first window, so the next raise needs twice
            // as many quick windows, for instance 6 instead of 3.
            if (justRaised_) {
                patience_ *= 2;
            }
            ++level;
        }
        justRaised_ = false;
    } else {
        justRaised_ = false;
        // With a budget of 0.008 and a share of 0.5, only medians under 0.004 count as quick. One
        // between the two keeps the level but sends the count back to zero.
        quickWindows_ = median < settings_.budgetSeconds * settings_.raiseBelow ? quickWindows_ + 1 : 0;
        if (quickWindows_ >= patience_ && level > 0) {
            quickWindows_ = 0;
            justRaised_ = true;
            --level;
        }
    }
    if (level == static_cast<int>(level_)) {
        return false;
    }
    level_ = static_cast<EffectsLevel>(level);
    settling_ = settings_.settleFrames;
    return true;
}

} // namespace orbit::client
