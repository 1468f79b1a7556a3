/*
 * Counts places under one mutex, in a total and a per-address map. An Admission that ends calls
 * leave(), which takes back the one place admit() added to both.
 */
#include "server/AddressCounter.h"

namespace orbit::server {

void AddressCounter::Admission::release() {
    if (counter_ != nullptr) {
        counter_->leave(address_);
        counter_ = nullptr;
    }
}

AddressCounter::Admission AddressCounter::admit(const std::string& address) {
    std::lock_guard lock(mutex_);
    if (inAll_ >= maxInAll_) {
        return {};
    }
    std::size_t& held = perAddress_[address];
    if (held >= maxPerAddress_) {
        // With a per-address cap of 0, the lookup above has just made a zero entry; erasing it
        // keeps addresses without connections out of the map.
        if (held == 0) {
            perAddress_.erase(address);
        }
        return {};
    }
    ++held;
    ++inAll_;
    return {this, address};
}

std::size_t AddressCounter::open() const {
    std::lock_guard lock(mutex_);
    return inAll_;
}

void AddressCounter::leave(const std::string& address) {
    std::lock_guard lock(mutex_);
    --inAll_;
    const auto found = perAddress_.find(address);
    if (found != perAddress_.end() && --found->second == 0) {
        perAddress_.erase(found);
    }
}

} // namespace orbit::server
