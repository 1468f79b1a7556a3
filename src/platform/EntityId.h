#pragma once
/// Identities of scene objects and components. An id is a slot index plus a
/// generation; the registry bumps the generation when the slot is released, so
/// a handle taken before a removal is detected as stale afterwards.

#include <cstdint>
#include <vector>

namespace orbit {

struct EntityId {
    std::uint32_t index = 0;      ///< slot in the registry
    std::uint32_t generation = 0; ///< 0 never names a live entity

    bool valid() const { return generation != 0; }
    friend bool operator==(EntityId, EntityId) = default;
};

class EntityRegistry {
public:
    /// Hands out a fresh id that stays alive until release().
    EntityId create();
    /// Ends an id's life; every handle holding it reads empty from now on.
    void release(EntityId id);
    /// True while the id names a live entity.
    bool alive(EntityId id) const {
        return id.generation != 0 && id.index < generations_.size() &&
               generations_[id.index] == id.generation;
    }
    /// Number of live ids (objects plus components).
    std::size_t liveCount() const { return generations_.size() - free_.size(); }

private:
    std::vector<std::uint32_t> generations_;
    std::vector<std::uint32_t> free_;
};

} // namespace orbit
