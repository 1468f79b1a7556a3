#pragma once
/// Frame times of a timed run and the figures reported from them: the median, and percentiles by nearest
/// rank (the 99th percentile of 100 frames is the slowest but one).

#include <cstddef>
#include <vector>

namespace orbit::client {

class FrameTimes {
public:
    /// Adds one frame's time in seconds.
    void add(double seconds) { samples_.push_back(seconds); }
    std::size_t count() const { return samples_.size(); }
    /// The middle time (the mean of the two middle ones for an even count); 0 with no frames.
    double median() const;
    /// The smallest time at least `fraction` (0..1) of the frames do not exceed; 0 with no frames.
    double percentile(double fraction) const;
    double mean() const;
    double max() const;

private:
    std::vector<double> sorted() const;
    std::vector<double> samples_;
};

} // namespace orbit::client
