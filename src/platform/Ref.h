#pragma once
/// Weak handles to scene objects, transforms and components. A Ref never owns
/// its target; once the target is removed it reads as empty. Refs are what
/// scene-set fields and search results hold. A Ref must not outlive the engine
/// whose objects it points to.

#include "platform/EntityId.h"

namespace orbit {

/// The type-erased part shared by every Ref, used by the scene loader and the state dump.
class RefBase {
public:
    RefBase() = default;
    RefBase(const EntityRegistry* registry, EntityId id, void* target)
        : registry_(registry), id_(id), target_(target) {}

    /// True while the target exists.
    bool alive() const { return target_ != nullptr && registry_ != nullptr && registry_->alive(id_); }
    /// The id of the object or component that keeps the target alive.
    EntityId id() const { return id_; }
    void reset() { *this = RefBase{}; }

protected:
    void* rawTarget() const { return alive() ? target_ : nullptr; }

private:
    const EntityRegistry* registry_ = nullptr;
    EntityId id_;
    void* target_ = nullptr;
};

template <typename T> class Ref : public RefBase {
public:
    using Target = T;

    Ref() = default;
    Ref(const EntityRegistry* registry, EntityId id, T* target) : RefBase(registry, id, target) {}

    /// The target, or nullptr once it has been removed.
    T* get() const { return static_cast<T*>(rawTarget()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return alive(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
};

} // namespace orbit
