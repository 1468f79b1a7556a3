#include "platform/EntityId.h"

namespace orbit {

EntityId EntityRegistry::create() {
    if (!free_.empty()) {
        const std::uint32_t index = free_.back();
        free_.pop_back();
        return EntityId{index, generations_[index]};
    }
    generations_.push_back(1);
    return EntityId{static_cast<std::uint32_t>(generations_.size() - 1), 1};
}

void EntityRegistry::release(EntityId id) {
    if (!alive(id)) {
        return;
    }
    std::uint32_t& generation = generations_[id.index];
    // Generation 0 is reserved for "no entity", so skip it on wrap-around.
    generation = generation == UINT32_MAX ? 1 : generation + 1;
    free_.push_back(id.index);
}

} // namespace orbit
