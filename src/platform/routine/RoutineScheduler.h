#pragma once
/// Runs the timed routines of one engine. Each routine belongs to an owner
/// component; when the owner is removed its routines end without running
/// further. Routines are resumed in start order in the routine phase of the
/// frame; a routine that ends wakes the routines waiting on it at once.
///
/// A waiting routine sits in the queue of what it waits for: the next frame, a time (kept ordered by
/// wake time), a condition, or another routine's end (a list on that routine). A frame's routine phase
/// touches only the routines that are due and the conditions it must check.

#include "platform/EntityId.h"
#include "platform/Time.h"
#include "platform/routine/Routine.h"
#include "platform/routine/TicketQueue.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

namespace orbit {

class Log;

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

    // Used by the awaiters in Routine.h, always for the routine that is suspending.
    void parkForSeconds(Routine::promise_type& routine, double seconds);
    inline void parkForNextFrame(Routine::promise_type& routine);
    void parkUntil(Routine::promise_type& routine, std::function<bool()> condition);
    void parkOnRoutine(Routine::promise_type& routine, RoutineId other);
    RoutineId startChildOf(const Routine::promise_type& parent, Routine child);
    /// Keeps what ended a running routine until the routine is ended.
    void keepError(std::uint32_t slot, std::exception_ptr error);

private:
    using State = Routine::State;
    using Wait = State::Wait;

    /// A routine's slot: the handle its id names, its place in the start order, and what tells a queued
    /// time or condition ticket stale.
    struct Entry {
        Routine::Handle handle;
        std::uint64_t startOrder = 0;     ///< counting up over all routines
        std::uint64_t suspendedFrame = 0; ///< the frame of the last time or condition wait
        std::uint32_t generation = 0;     ///< 0 while the slot is free
        std::uint32_t waitCount = 0;      ///< counts time and condition waits and ends, reuse included
    };
    /// The rest of a routine's state, read when it starts, ends or waits on something other than a frame.
    struct EntryDetail {
        EntityId owner;
        double until = 0;                ///< Wait::Time: game time to resume at
        RoutineId other;                 ///< Wait::RoutineEnds: the routine waited on
        std::function<bool()> condition; ///< Wait::Condition
        std::vector<RoutineId> waiters;  ///< routines parked until this one ends
        std::exception_ptr error;        ///< what ended the routine's body, if it threw
    };

    /// A routine due in a routine phase: its handle alone, so a phase streams through as little as it
    /// can. Ending a routine clears its ticket there (the routine's state knows where it is), so a ticket
    /// with a handle always names a live routine.
    using FrameTicket = Routine::Handle;
    /// A time or condition wait. It is stale once its routine resumed or ended, which the entry's
    /// waitCount tells; stale tickets are dropped when met.
    struct Ticket {
        std::uint64_t startOrder;
        std::uint32_t index;
        std::uint32_t waitCount;
    };
    struct TimedTicket {
        double until;
        Ticket ticket;
    };

    std::uint64_t frameCount() const { return time_.frameCount(); }
    Entry* find(RoutineId id);
    const Entry* find(RoutineId id) const;
    /// The id of a routine that is live (running, or suspended in its slot).
    RoutineId idOf(const Routine::promise_type& routine) const {
        return RoutineId{routine.slot, entries_[routine.slot].generation};
    }
    /// Marks the suspending routine as waiting for a time or condition and gives the ticket for its queue.
    Ticket park(Routine::promise_type& routine, Wait wait);
    void queueTimed(const TimedTicket& timed);
    /// Queues a frame ticket for the routine phase `phasesAhead` from the current one: 0 (the batch), 1
    /// or 2.
    void queueAhead(Routine::promise_type& routine, int phasesAhead);
    /// Sorts the batch into start order and tells its routines their new places.
    void sortBatch();
    /// A frame wait made outside the walk of a routine phase (an Update started the routine, or it is
    /// woken before the phase), where the frame decides which phase it is due in; or one that finds the
    /// next phase's queue full. Kept out of line so the frame wait inlined into every routine saves no
    /// registers for a call it hardly ever makes.
    void parkForNextFrameSlowly(Routine::promise_type& routine);
    /// Collects the routines that may resume in this routine phase into batch_, in start order. Returns
    /// whether any of them waits on a condition.
    bool gatherDue();
    /// Resumes the batch; only a batch with condition waits in it pays for checking each routine's wait.
    template <bool WithConditions> void walkBatch();
    /// Checks the condition a due routine waits on; when it is not met the routine waits another frame.
    /// A condition that is met is let go.
    bool conditionMet(Routine::promise_type& routine);
    void resume(Routine::Handle handle);
    /// True while the routine's step is on the stack (its first step, a resume, or a child it started).
    static bool isResuming(Routine::Handle handle);
    void finish(std::uint32_t index);

    const Time& time_;
    const EntityRegistry& registry_;
    Log& log_;
    std::vector<Entry> entries_;
    std::vector<EntryDetail> details_; ///< beside entries_, slot for slot
    std::vector<std::uint32_t> free_;
    std::uint64_t nextStartOrder_ = 0;
    std::uint64_t lastTickFrame_ = 0; ///< the frame of the last routine phase
    bool walking_ = false;            ///< the batch is being resumed: a frame wait is due in the next phase
    /// nextFrame_ is known to be in start order. The walk resumes the batch in start order, so the frame
    /// waits it queues arrive in order, unless a routine starts or is woken out of turn meanwhile.
    bool nextInOrder_ = true;

    TicketQueue<FrameTicket> batch_;      ///< the routines due in the routine phase being run
    TicketQueue<FrameTicket> nextFrame_;  ///< due in the next routine phase
    TicketQueue<FrameTicket> laterFrame_; ///< waiting since before this frame's routine phase: the one after
    std::vector<TimedTicket> timed_;      ///< routines waiting for a time: a min-heap on wake time
    std::vector<Ticket> conditions_;      ///< routines waiting for a condition, each checked once per frame
    std::vector<RoutineId> orphans_;      ///< routines started for an owner that was already gone
    std::vector<Ticket> later_;           ///< scratch of gatherDue: due times that wait another frame
    std::vector<Ticket> checking_;        ///< scratch of gatherDue: the conditions being gathered
};

inline void RoutineScheduler::parkForNextFrame(Routine::promise_type& routine) {
    routine.state.wait = Wait::NextFrame;
    if (walking_ && nextFrame_.hasRoom()) [[likely]] {
        // Most frame waits are made here, by routines the phase resumed: they are due in the next phase.
        routine.state.queuePos = nextFrame_.pushWithinCapacity(Routine::Handle::from_promise(routine));
    } else {
        parkForNextFrameSlowly(routine);
    }
}

inline void Routine::promise_type::NextFrameAwaiter::await_suspend(Handle routine) const {
    routine.promise().scheduler->parkForNextFrame(routine.promise());
}

} // namespace orbit
