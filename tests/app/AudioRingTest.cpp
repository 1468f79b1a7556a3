/*
 * Checks a fixed-capacity queue of float samples, first in one thread with hand-picked numbers,
 * then with a producer and a consumer thread running at once. Both tests rest on the counts that
 * push and pop return, since either call may move fewer samples than asked for. The threaded test
 * sends a known sequence and compares it after the join.
 */
#include "app/client/AudioRing.h"

#include <gtest/gtest.h>
#include <numeric>
#include <thread>
#include <vector>

namespace orbit::client {
namespace {

TEST(AudioRing, KeepsOrderAcrossTheWrapAndRefusesWhatDoesNotFit) {
    AudioRing ring(5);
    const std::vector<float> first{1, 2, 3, 4};
    EXPECT_EQ(ring.push(first.data(), first.size()), 4u);
    std::vector<float> out(3, -1.0f);
    EXPECT_EQ(ring.pop(out.data(), 3), 3u);
    EXPECT_EQ(out, (std::vector<float>{1, 2, 3}));

    // Four free slots remain; the write runs past the end of the storage and wraps.
    const std::vector<float> second{5, 6, 7, 8, 9, 10};
    EXPECT_EQ(ring.push(second.data(), second.size()), 4u);
    EXPECT_EQ(ring.size(), 5u);
    EXPECT_EQ(ring.push(second.data(), 1), 0u);

    std::vector<float> rest(8, -1.0f);
    EXPECT_EQ(ring.pop(rest.data(), rest.size()), 5u);
    // The 4 was left over from the first push, and 9 and 10 are absent because the second push
    // took just 5 to 8.
    EXPECT_EQ(std::vector<float>(rest.begin(), rest.begin() + 5), (std::vector<float>{4, 5, 6, 7, 8}));
    EXPECT_EQ(rest[5], -1.0f) << "a short pop leaves the rest of the buffer alone";
    EXPECT_EQ(ring.size(), 0u);
}

TEST(AudioRing, ConsumerThreadSeesEverySampleOnceAndInOrder) {
    constexpr std::size_t kTotal = 200000;
    // 257 is a multiple of neither 37 nor 100, so the wrap falls at changing places inside the
    // pushed and popped blocks.
    AudioRing ring(257);
    std::vector<float> received;
    received.reserve(kTotal);
    std::thread consumer([&] {
        std::vector<float> chunk(100);
        while (received.size() < kTotal) {
            const std::size_t n = ring.pop(chunk.data(), chunk.size());
            received.insert(received.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
            if (n == 0) {
                std::this_thread::yield();
            }
        }
    });
    std::vector<float> block(37);
    std::size_t sent = 0;
    while (sent < kTotal) {
        const std::size_t n = std::min(block.size(), kTotal - sent);
        for (std::size_t i = 0; i < n; ++i) {
            block[i] = static_cast<float>((sent + i) % 65536);
        }
        std::size_t pushed = 0;
        while (pushed < n) {
            // A nearly full ring takes part of the block, so the next try starts after what was
            // accepted.
            const std::size_t now = ring.push(block.data() + pushed, n - pushed);
            pushed += now;
            if (now == 0) {
                std::this_thread::yield();
            }
        }
        sent += n;
    }
    consumer.join();
    ASSERT_EQ(received.size(), kTotal);
    for (std::size_t i = 0; i < kTotal; ++i) {
        ASSERT_EQ(received[i], static_cast<float>(i % 65536)) << "sample " << i;
    }
}

} // namespace
} // namespace orbit::client
