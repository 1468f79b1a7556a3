#pragma once
/// A single-producer, single-consumer ring of audio samples: the game thread pushes the frame's mix, the
/// sound device's thread pops what it plays. Neither side ever waits or locks; each index is written by
/// one side only and published with release/acquire ordering, so the samples a pop sees are complete.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

namespace orbit::client {

class AudioRing {
public:
    /// Holds up to `capacity` samples (at least 1).
    explicit AudioRing(std::size_t capacity) : buffer_(std::max<std::size_t>(capacity, 1) + 1) {}

    std::size_t capacity() const { return buffer_.size() - 1; }

    /// Producer: copies as many of `count` samples as fit; returns how many.
    std::size_t push(const float* samples, std::size_t count) {
        const std::size_t write = write_.load(std::memory_order_relaxed);
        const std::size_t read = read_.load(std::memory_order_acquire);
        const std::size_t n = std::min(count, capacity() - used(read, write));
        for (std::size_t i = 0; i < n; ++i) {
            buffer_[(write + i) % buffer_.size()] = samples[i];
        }
        write_.store((write + n) % buffer_.size(), std::memory_order_release);
        return n;
    }

    /// Consumer: copies up to `count` samples out; returns how many (the rest of `out` is untouched).
    std::size_t pop(float* out, std::size_t count) {
        const std::size_t read = read_.load(std::memory_order_relaxed);
        const std::size_t write = write_.load(std::memory_order_acquire);
        const std::size_t n = std::min(count, used(read, write));
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = buffer_[(read + i) % buffer_.size()];
        }
        read_.store((read + n) % buffer_.size(), std::memory_order_release);
        return n;
    }

    /// Samples waiting at the moment of the call; the other side may change it right after (the
    /// producer can only see it shrink, the consumer only see it grow).
    std::size_t size() const {
        return used(read_.load(std::memory_order_acquire), write_.load(std::memory_order_acquire));
    }

private:
    std::size_t used(std::size_t read, std::size_t write) const {
        return write >= read ? write - read : buffer_.size() - read + write;
    }

    std::vector<float> buffer_; // one slot stays empty, so full and empty differ
    std::atomic<std::size_t> read_{0};
    std::atomic<std::size_t> write_{0};
};

} // namespace orbit::client
