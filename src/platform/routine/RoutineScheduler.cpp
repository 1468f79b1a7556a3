#include "platform/routine/RoutineScheduler.h"

#include "platform/Log.h"
#include "platform/Time.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace orbit {
namespace {

/// Orders the timed queue as a min-heap: the earliest wake time on top, ties in start order.
struct WakesLater {
    template <typename Timed> bool operator()(const Timed& a, const Timed& b) const {
        return a.until != b.until ? a.until > b.until : a.ticket.startOrder > b.ticket.startOrder;
    }
};

} // namespace

using Promise = Routine::promise_type;

// A time wait, kept beside the queue it fills (the frame wait is inline in the header).
void Promise::SecondsAwaiter::await_suspend(Handle) const {
    promise->scheduler->parkForSeconds(*promise, seconds);
}

// Inlined into the routine phase's walk, which calls it once per routine due. Whoever resumes a routine
// has already let go of what it waited for, so all that is left is the one flag read after the step.
[[gnu::always_inline]] inline void RoutineScheduler::resume(Routine::Handle handle) {
    State& state = handle.promise().state;
    state.wait = Wait::Running;
    handle.resume();
    // The frame is still there: nothing ends a routine while it runs, only marks it to stop.
    if (state.ending) {
        finish(handle.promise().slot);
    }
}

bool RoutineScheduler::isResuming(Routine::Handle handle) {
    // Every suspension but the last one records a wait, so Running on a routine that is not done means
    // that its step is still on the stack.
    return handle.promise().state.wait == Wait::Running && !handle.done();
}

RoutineScheduler::~RoutineScheduler() {
    stopAll();
}

RoutineHandle RoutineScheduler::start(EntityId owner, Routine routine) {
    Routine::Handle handle = routine.release();
    if (!handle) {
        return {};
    }
    std::uint32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(entries_.size());
        entries_.push_back(Entry{});
        details_.push_back(EntryDetail{});
    }
    Entry& entry = entries_[index];
    // Generations count up across reuse of the slot (0 is skipped), so a stale handle never matches.
    entry.generation = entry.generation + 1 == 0 ? 1 : entry.generation + 1;
    entry.handle = handle;
    entry.startOrder = nextStartOrder_++;
    details_[index] = EntryDetail{};
    details_[index].owner = owner;
    const RoutineId id{index, entry.generation};
    Promise& promise = handle.promise();
    promise.scheduler = this;
    promise.slot = index;
    if (!registry_.alive(owner)) {
        orphans_.push_back(id);
    }
    // The newest routine comes last in the start order, but its frame wait may be queued before those of
    // routines the walk has still to resume.
    nextInOrder_ = nextInOrder_ && !walking_;
    resume(handle);
    return RoutineHandle(this, id);
}

RoutineId RoutineScheduler::startChildOf(const Promise& parent, Routine child) {
    // The parent is the routine running, so its slot is live.
    return start(details_[parent.slot].owner, std::move(child)).id();
}

void RoutineScheduler::keepError(std::uint32_t slot, std::exception_ptr error) {
    details_[slot].error = std::move(error);
}

RoutineScheduler::Entry* RoutineScheduler::find(RoutineId id) {
    if (id.generation == 0 || id.index >= entries_.size()) {
        return nullptr;
    }
    Entry& entry = entries_[id.index];
    return entry.handle && entry.generation == id.generation ? &entry : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::find(RoutineId id) const {
    return const_cast<RoutineScheduler*>(this)->find(id);
}

bool RoutineScheduler::running(RoutineId id) const {
    const Entry* entry = find(id);
    return entry != nullptr && !entry->handle.promise().state.ending;
}

std::size_t RoutineScheduler::activeCount() const {
    std::size_t count = 0;
    for (const Entry& entry : entries_) {
        count += entry.handle && !entry.handle.promise().state.ending ? 1 : 0;
    }
    return count;
}

void RoutineScheduler::queueAhead(Promise& routine, int phasesAhead) {
    TicketQueue<FrameTicket>& queue = phasesAhead == 0 ? batch_ : phasesAhead == 1 ? nextFrame_ : laterFrame_;
    routine.state.queuePos = queue.push(Routine::Handle::from_promise(routine));
}

void RoutineScheduler::parkForNextFrameSlowly(Promise& routine) {
    // A routine never resumes in the frame it suspended in: one that waits from before this frame's
    // routine phase (an Update started it) skips that phase.
    const bool phaseRan = walking_ || lastTickFrame_ == frameCount();
    nextInOrder_ = nextInOrder_ && !phaseRan;
    queueAhead(routine, phaseRan ? 1 : 2);
}

RoutineScheduler::Ticket RoutineScheduler::park(Promise& routine, Wait wait) {
    // The routine suspending is the one running, so its id names a live entry: no lookup needed.
    const std::uint32_t index = routine.slot;
    Entry& entry = entries_[index];
    routine.state.wait = wait;
    entry.suspendedFrame = time_.frameCount();
    ++entry.waitCount;
    return Ticket{entry.startOrder, index, entry.waitCount};
}

void RoutineScheduler::parkForSeconds(Promise& routine, double seconds) {
    const Ticket ticket = park(routine, Wait::Time);
    const double until = time_.time() + seconds;
    details_[ticket.index].until = until;
    queueTimed(TimedTicket{until, ticket});
}

void RoutineScheduler::parkUntil(Promise& routine, std::function<bool()> condition) {
    const Ticket ticket = park(routine, Wait::Condition);
    details_[ticket.index].condition = std::move(condition);
    conditions_.push_back(ticket);
}

void RoutineScheduler::parkOnRoutine(Promise& routine, RoutineId other) {
    const Ticket ticket = park(routine, Wait::RoutineEnds);
    details_[ticket.index].other = other;
    if (find(other) != nullptr) {
        details_[other.index].waiters.push_back(idOf(routine));
    }
}

void RoutineScheduler::queueTimed(const TimedTicket& timed) {
    timed_.push_back(timed);
    std::push_heap(timed_.begin(), timed_.end(), WakesLater{});
}

bool RoutineScheduler::gatherDue() {
    lastTickFrame_ = time_.frameCount();
    // The queues move up one phase; the old batch's storage takes the waits from before the next phase.
    batch_.swap(nextFrame_);
    const bool batchInOrder = nextInOrder_;
    nextFrame_.swap(laterFrame_);
    nextInOrder_ = nextFrame_.empty();
    laterFrame_.clear();

    // Due time and condition waits join the batch as tickets of this phase. One that began in this very
    // frame (an Update started it) waits at least one frame.
    const std::uint64_t frame = lastTickFrame_;
    bool joined = false;
    bool conditionJoined = false;
    auto join = [&](const Ticket& ticket, bool timed) {
        const Entry& entry = entries_[ticket.index];
        if (entry.waitCount != ticket.waitCount || !entry.handle) {
            return;
        }
        if (entry.suspendedFrame >= frame) {
            if (timed) {
                later_.push_back(ticket);
            } else {
                conditions_.push_back(ticket);
            }
            return;
        }
        queueAhead(entry.handle.promise(), 0);
        joined = true;
        conditionJoined = conditionJoined || !timed;
    };
    const double now = time_.time();
    later_.clear();
    while (!timed_.empty() && timed_.front().until <= now) {
        std::pop_heap(timed_.begin(), timed_.end(), WakesLater{});
        const Ticket ticket = timed_.back().ticket;
        timed_.pop_back();
        join(ticket, true);
    }
    for (const Ticket& ticket : later_) {
        queueTimed(TimedTicket{details_[ticket.index].until, ticket});
    }
    checking_.swap(conditions_);
    conditions_.clear();
    for (const Ticket& ticket : checking_) {
        join(ticket, false);
    }
    checking_.clear();

    // Waits made during a routine phase arrive in start order, so usually there is nothing to sort, nor to
    // check; a routine started or woken out of turn, or waits of several kinds, need the sort.
    if ((joined || !batchInOrder) && batch_.size() > 1) {
        sortBatch();
    }
    return conditionJoined;
}

void RoutineScheduler::sortBatch() {
    // Cleared tickets sort first, where the walk skips them.
    const auto earlier = [this](FrameTicket a, FrameTicket b) {
        const auto order = [this](FrameTicket ticket) {
            return ticket ? entries_[ticket.promise().slot].startOrder + 1 : 0;
        };
        return order(a) < order(b);
    };
    if (std::is_sorted(batch_.begin(), batch_.end(), earlier)) {
        return;
    }
    std::sort(batch_.begin(), batch_.end(), earlier);
    for (std::uint32_t i = 0; i < batch_.size(); ++i) {
        if (batch_[i]) {
            batch_[i].promise().state.queuePos = i;
        }
    }
}

void RoutineScheduler::tick() {
    for (const RoutineId id : std::exchange(orphans_, {})) {
        if (find(id) != nullptr) {
            finish(id.index);
        }
    }
    const bool withConditions = gatherDue();
    struct Walk {
        bool& walking;
        explicit Walk(bool& flag) : walking(flag) { walking = true; }
        ~Walk() { walking = false; }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
    } walk(walking_);
    if (withConditions) {
        walkBatch<true>();
    } else {
        walkBatch<false>();
    }
}

template <bool WithConditions> void RoutineScheduler::walkBatch() {
    // The batch has the walk to itself: routines that wait again, or start meanwhile, queue for later, so
    // it neither grows nor moves while it is walked. A routine that ends clears its ticket in place.
    FrameTicket* const tickets = batch_.begin();
    const std::uint32_t count = batch_.size();
    // Thousands of waiting frames outgrow the core's cache; the walk knows which frame comes next, so it
    // asks for one a few routines ahead while it resumes this one.
    constexpr std::uint32_t kPrefetchAhead = 8;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i + kPrefetchAhead < count) {
            __builtin_prefetch(tickets[i + kPrefetchAhead].address(), 1);
        }
        const Routine::Handle handle = tickets[i];
        if (!handle) {
            continue;
        }
        if constexpr (WithConditions) {
            Promise& routine = handle.promise();
            if (routine.state.wait == Wait::Condition && !conditionMet(routine)) {
                continue;
            }
        }
        resume(handle);
    }
}

bool RoutineScheduler::conditionMet(Promise& routine) {
    const RoutineId id = idOf(routine);
    std::function<bool()>& held = details_[id.index].condition;
    if (!held) {
        return true;
    }
    // The condition may start or stop routines, which can move the details or end this very routine: it
    // is called from outside the slot, and goes back only to a routine still waiting on it.
    std::function<bool()> condition = std::move(held);
    const std::uint32_t waitCount = entries_[id.index].waitCount;
    const bool met = condition();
    const Entry* entry = find(id);
    if (entry == nullptr || entry->waitCount != waitCount) {
        return false;
    }
    if (!met) {
        details_[id.index].condition = std::move(condition);
        conditions_.push_back(Ticket{entries_[id.index].startOrder, id.index, waitCount});
    }
    return met;
}

void RoutineScheduler::finish(std::uint32_t index) {
    Entry& entry = entries_[index];
    if (!entry.handle || isResuming(entry.handle)) {
        return;
    }
    Promise& routine = entry.handle.promise();
    if (std::exception_ptr error = std::exchange(details_[index].error, nullptr)) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            log_.error(std::string("Routine ended by an exception: ") + e.what());
        } catch (...) {
            log_.error("Routine ended by an unknown exception");
        }
    }
    // Its last frame ticket, if it is still to come in this phase or a later one, must not name the frame
    // destroyed below. That ticket is at queuePos in one of the frame queues; the same place in another
    // holds another routine's ticket, nothing, or this routine's ticket that the walk has already passed,
    // which may be cleared as well.
    const std::uint32_t place = routine.state.queuePos;
    for (TicketQueue<FrameTicket>* queue : {&batch_, &nextFrame_, &laterFrame_}) {
        if (place < queue->size() && (*queue)[place] == entry.handle) {
            (*queue)[place] = {};
        }
    }
    const RoutineId finished{index, entry.generation};
    const std::vector<RoutineId> waiters = std::exchange(details_[index].waiters, {});
    entry.handle.destroy();
    entry.handle = {};
    ++entry.waitCount;
    details_[index].condition = nullptr;
    free_.push_back(index);

    // Wake whoever waits on this routine now, so a parent continues in the frame its child ended. Only
    // the routines that parked on this one are looked at: a scan of every slot made ending n routines
    // cost n squared.
    for (const RoutineId waiterId : waiters) {
        const Entry* waiter = find(waiterId);
        if (waiter == nullptr) {
            continue;
        }
        const State& state = waiter->handle.promise().state;
        const EntryDetail& detail = details_[waiterId.index];
        if (!state.ending && state.wait == Wait::RoutineEnds && detail.other == finished) {
            if (registry_.alive(detail.owner)) {
                nextInOrder_ = nextInOrder_ && !walking_;
                resume(waiter->handle);
            } else {
                finish(waiterId.index);
            }
        }
    }
}

void RoutineScheduler::stopOwnedBy(EntityId owner) {
    // Mark all first, so ending one routine never wakes another of the same owner.
    for (std::uint32_t index = 0; index < entries_.size(); ++index) {
        if (entries_[index].handle && details_[index].owner == owner) {
            entries_[index].handle.promise().state.ending = true;
        }
    }
    for (std::uint32_t index = 0; index < entries_.size(); ++index) {
        if (entries_[index].handle && details_[index].owner == owner) {
            finish(index);
        }
    }
}

void RoutineScheduler::stopAll() {
    for (Entry& entry : entries_) {
        if (entry.handle) {
            entry.handle.promise().state.ending = true;
        }
    }
    for (std::uint32_t index = 0; index < entries_.size(); ++index) {
        finish(index);
    }
}

} // namespace orbit
