#pragma once
/// An append-only run of small plain records that is emptied as a whole: the queues the routine
/// scheduler fills once per waiting routine per frame. Appending is a capacity compare, a store and an
/// increment; growing is kept out of line so the routines that append stay small.

#include "platform/compat/MakeUnique.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace orbit {

template <typename Item> class TicketQueue {
    static_assert(std::is_trivially_copyable_v<Item>,
                  "tickets are copied as plain bytes when the queue grows");

public:
    /// Appends an item and gives its place in the queue.
    std::uint32_t push(const Item& item) {
        if (size_ == capacity_) [[unlikely]] {
            grow();
        }
        items_[size_] = item;
        return size_++;
    }

    bool hasRoom() const { return size_ < capacity_; }
    /// Appends an item where hasRoom() said there is room.
    std::uint32_t pushWithinCapacity(const Item& item) {
        items_[size_] = item;
        return size_++;
    }

    Item& operator[](std::uint32_t index) { return items_[index]; }
    const Item& operator[](std::uint32_t index) const { return items_[index]; }
    std::uint32_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Item* begin() { return items_.get(); }
    Item* end() { return items_.get() + size_; }

    /// Forgets the items and keeps the storage.
    void clear() { size_ = 0; }

    void swap(TicketQueue& other) noexcept {
        std::swap(items_, other.items_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

private:
    [[gnu::noinline, gnu::cold]] void grow() {
        const std::uint32_t capacity = capacity_ == 0 ? 64 : capacity_ * 2;
        auto items = MakeUniqueForOverwrite<Item[]>(capacity);
        std::copy(items_.get(), items_.get() + size_, items.get());
        items_ = std::move(items);
        capacity_ = capacity;
    }

    std::unique_ptr<Item[]> items_;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0;
};

} // namespace orbit
