/*
 * Derives summary figures from the recorded samples, each 0 when there are none. The ranked
 * figures sort a fresh copy on every call, so the samples keep their recording order.
 */
#include "app/client/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace orbit::client {

std::vector<double> FrameTimes::sorted() const {
    std::vector<double> copy = samples_;
    std::sort(copy.begin(), copy.end());
    return copy;
}

double FrameTimes::median() const {
    if (samples_.empty()) {
        return 0.0;
    }
    const std::vector<double> s = sorted();
    const std::size_t n = s.size();
    return n % 2 == 1 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) * 0.5;
}

double FrameTimes::percentile(double fraction) const {
    if (samples_.empty()) {
        return 0.0;
    }
    const std::vector<double> s = sorted();
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    // With 5 samples and a fraction of 0.5, ceil(2.5) gives rank 3, which is index 2 of the sorted
    // copy.
    const auto rank = static_cast<std::size_t>(std::ceil(clamped * static_cast<double>(s.size())));
    // A fraction of 0 gives rank 0; lifting it to 1 keeps the unsigned subtraction from wrapping.
    return s[std::clamp<std::size_t>(rank, 1, s.size()) - 1];
}

double FrameTimes::mean() const {
    return samples_.empty() ? 0.0
                            : std::accumulate(samples_.begin(), samples_.end(), 0.0) /
                                  static_cast<double>(samples_.size());
}

double FrameTimes::max() const {
    return samples_.empty() ? 0.0 : *std::max_element(samples_.begin(), samples_.end());
}

} // namespace orbit::client
