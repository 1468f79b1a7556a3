#pragma once
/// Counts the open connections, in all and per client address, against two caps. A connection over
/// either cap is not admitted; an admitted one holds its place until its Admission ends.

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

namespace orbit::server {

class AddressCounter {
public:
    AddressCounter(std::size_t maxInAll, std::size_t maxPerAddress)
        : maxInAll_(maxInAll), maxPerAddress_(maxPerAddress) {}

    class Admission {
    public:
        Admission() = default;
        Admission(AddressCounter* counter, std::string address)
            : counter_(counter), address_(std::move(address)) {}
        ~Admission() { release(); }
        Admission(Admission&& other) noexcept
            : counter_(std::exchange(other.counter_, nullptr)), address_(std::move(other.address_)) {}
        Admission& operator=(Admission&& other) noexcept {
            if (this != &other) {
                release();
                counter_ = std::exchange(other.counter_, nullptr);
                address_ = std::move(other.address_);
            }
            return *this;
        }
        Admission(const Admission&) = delete;
        Admission& operator=(const Admission&) = delete;
        explicit operator bool() const { return counter_ != nullptr; }

    private:
        void release();
        AddressCounter* counter_ = nullptr;
        std::string address_;
    };

    /// An empty Admission when either cap is reached.
    Admission admit(const std::string& address);
    std::size_t open() const;

private:
    void leave(const std::string& address);

    std::size_t maxInAll_;
    std::size_t maxPerAddress_;
    mutable std::mutex mutex_;
    std::size_t inAll_ = 0;
    std::unordered_map<std::string, std::size_t> perAddress_;
};

} // namespace orbit::server
