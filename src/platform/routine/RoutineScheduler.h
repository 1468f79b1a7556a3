#pragma once
/// Runs the timed routines of one engine. Each routine belongs to an owner
/// component; when the owner is removed its routines end without running
/// further. Routines are resumed in start order in the routine phase of the
/// frame; a routine that ends wakes the routines waiting on it at once.

#include "platform/EntityId.h"
#include "platform/routine/Routine.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace orbit {

class Log;
class Time;

class RoutineScheduler {
public:
    RoutineScheduler(const Time& time, const EntityRegistry& registry, Log& log)
        : time_(time), registry_(registry), log_(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts a routine for an owner (a component id) and runs its first step now.
    RoutineHandle start(EntityId owner, Routine routine);
    /// Resumes every routine whose wait is over (the frame's routine phase).
    void tick();
    /// Ends every routine of an owner; a routine that is running right now ends when it next suspends.
    void stopOwnedBy(EntityId owner);
    /// Ends all routines (scene teardown, engine shutdown).
    void stopAll();

    bool running(RoutineId id) const;
    /// Number of routines not yet ended.
    std::size_t activeCount() const;

    // Used by the awaiters in Routine.h.
    void parkForSeconds(RoutineId id, double seconds);
    void parkForNextFrame(RoutineId id);
    void parkUntil(RoutineId id, std::function<bool()> condition);
    void parkOnRoutine(RoutineId id, RoutineId other);
    RoutineId startChildOf(RoutineId parent, Routine child);

private:
    /// What a suspended routine waits for. Kept as plain fields rather than a variant: parking and waking
    /// happen once per routine per frame, and a kind byte is the cheapest switch.
    enum class WaitKind : std::uint8_t { Running, Time, NextFrame, Condition, RoutineEnds };

    struct Entry {
        Routine::Handle handle;
        EntityId owner;
        std::uint32_t generation = 0; ///< 0 while the slot is free
        WaitKind wait = WaitKind::Running;
        double until = 0;                ///< WaitKind::Time: game time to resume at
        RoutineId other;                 ///< WaitKind::RoutineEnds: the routine waited on
        std::function<bool()> condition; ///< WaitKind::Condition
        std::uint64_t suspendedFrame = 0;
        bool stopRequested = false;
        bool resuming = false;
        std::vector<RoutineId> waiters; ///< routines parked until this one ends
    };

    Entry* find(RoutineId id);
    const Entry* find(RoutineId id) const;
    Entry* park(RoutineId id, WaitKind kind);
    bool waitIsOver(Entry& entry);
    void resume(std::uint32_t index);
    void finish(std::uint32_t index);

    const Time& time_;
    const EntityRegistry& registry_;
    Log& log_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
    std::vector<RoutineId> order_; ///< started routines in start order; ended ones leave after a tick
};

} // namespace orbit
