#include "platform/routine/RoutineScheduler.h"

#include "platform/Log.h"
#include "platform/Time.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace orbit {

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
    }
    Entry& entry = entries_[index];
    // Generations count up across reuse of the slot (0 is skipped), so a stale handle never matches.
    std::uint32_t generation = entry.generation + 1;
    generation = generation == 0 ? 1 : generation;
    entry = Entry{};
    entry.handle = handle;
    entry.owner = owner;
    entry.generation = generation;
    const RoutineId id{index, entry.generation};
    // Ended routines normally leave the order after a tick; keep it bounded when none comes in between.
    if (order_.size() >= 2 * (entries_.size() - free_.size()) + 64) {
        std::erase_if(order_, [this](RoutineId started) { return find(started) == nullptr; });
    }
    order_.push_back(id);
    handle.promise().scheduler = this;
    handle.promise().self = id;
    resume(index);
    return RoutineHandle(this, id);
}

RoutineId RoutineScheduler::startChildOf(RoutineId parent, Routine child) {
    const Entry* parentEntry = find(parent);
    const EntityId owner = parentEntry != nullptr ? parentEntry->owner : EntityId{};
    return start(owner, std::move(child)).id();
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
    return entry != nullptr && !entry->stopRequested;
}

std::size_t RoutineScheduler::activeCount() const {
    std::size_t count = 0;
    for (const Entry& entry : entries_) {
        count += entry.handle && !entry.stopRequested ? 1 : 0;
    }
    return count;
}

RoutineScheduler::Entry* RoutineScheduler::park(RoutineId id, WaitKind kind) {
    Entry* entry = find(id);
    if (entry != nullptr) {
        entry->wait = kind;
        entry->suspendedFrame = time_.frameCount();
    }
    return entry;
}

void RoutineScheduler::parkForSeconds(RoutineId id, double seconds) {
    if (Entry* entry = park(id, WaitKind::Time)) {
        entry->until = time_.time() + seconds;
    }
}

void RoutineScheduler::parkForNextFrame(RoutineId id) {
    park(id, WaitKind::NextFrame);
}

void RoutineScheduler::parkUntil(RoutineId id, std::function<bool()> condition) {
    if (Entry* entry = park(id, WaitKind::Condition)) {
        entry->condition = std::move(condition);
    }
}

void RoutineScheduler::parkOnRoutine(RoutineId id, RoutineId other) {
    if (Entry* entry = park(id, WaitKind::RoutineEnds)) {
        entry->other = other;
    }
    if (Entry* target = find(other)) {
        target->waiters.push_back(id);
    }
}

bool RoutineScheduler::waitIsOver(Entry& entry) {
    if (entry.suspendedFrame >= time_.frameCount()) {
        return false;
    }
    switch (entry.wait) {
    case WaitKind::Time:
        return time_.time() >= entry.until;
    case WaitKind::NextFrame:
        return true;
    case WaitKind::Condition:
        return !entry.condition || entry.condition();
    case WaitKind::RoutineEnds:
        return !running(entry.other);
    case WaitKind::Running:
        break;
    }
    return false;
}

void RoutineScheduler::tick() {
    // Slots are reused, so walk the start order rather than the slots. The walk has the list to itself:
    // routines started meanwhile (they just ran their first step) queue up in order_ and join after it.
    std::vector<RoutineId> walking;
    walking.swap(order_);
    for (const RoutineId id : walking) {
        Entry* entry = find(id);
        if (entry == nullptr || entry->resuming) {
            continue;
        }
        if (entry->stopRequested || !registry_.alive(entry->owner)) {
            finish(id.index);
            continue;
        }
        if (waitIsOver(*entry)) {
            resume(id.index);
        }
    }
    std::erase_if(walking, [this](RoutineId id) { return find(id) == nullptr; });
    walking.insert(walking.end(), order_.begin(), order_.end());
    order_.swap(walking);
}

void RoutineScheduler::resume(std::uint32_t index) {
    {
        Entry& entry = entries_[index];
        if (entry.wait == WaitKind::Condition) {
            entry.condition = nullptr;
        }
        entry.wait = WaitKind::Running;
        entry.resuming = true;
        entry.handle.resume();
    }
    // The body may have started routines, which can move the entries.
    Entry& entry = entries_[index];
    entry.resuming = false;
    if (entry.handle.done() || entry.stopRequested) {
        finish(index);
    }
}

void RoutineScheduler::finish(std::uint32_t index) {
    Entry& entry = entries_[index];
    if (!entry.handle || entry.resuming) {
        return;
    }
    if (std::exception_ptr error = entry.handle.promise().error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            log_.error(std::string("Routine ended by an exception: ") + e.what());
        } catch (...) {
            log_.error("Routine ended by an unknown exception");
        }
    }
    const RoutineId finished{index, entry.generation};
    const std::vector<RoutineId> waiters = std::exchange(entry.waiters, {});
    entry.handle.destroy();
    entry.handle = {};
    entry.wait = WaitKind::Running;
    entry.condition = nullptr;
    free_.push_back(index);

    // Wake whoever waits on this routine now, so a parent continues in the frame its child ended. Only
    // the routines that parked on this one are looked at: a scan of every slot made ending n routines
    // cost n squared.
    for (const RoutineId waiterId : waiters) {
        Entry* waiter = find(waiterId);
        if (waiter != nullptr && !waiter->resuming && !waiter->stopRequested) {
            if (waiter->wait == WaitKind::RoutineEnds && waiter->other == finished) {
                if (registry_.alive(waiter->owner)) {
                    resume(waiterId.index);
                } else {
                    finish(waiterId.index);
                }
            }
        }
    }
}

void RoutineScheduler::stopOwnedBy(EntityId owner) {
    // Mark all first, so ending one routine never wakes another of the same owner.
    for (Entry& entry : entries_) {
        if (entry.handle && entry.owner == owner) {
            entry.stopRequested = true;
        }
    }
    for (std::uint32_t index = 0; index < entries_.size(); ++index) {
        if (entries_[index].handle && entries_[index].owner == owner) {
            finish(index);
        }
    }
}

void RoutineScheduler::stopAll() {
    for (Entry& entry : entries_) {
        entry.stopRequested = true;
    }
    for (std::uint32_t index = 0; index < entries_.size(); ++index) {
        finish(index);
    }
}

} // namespace orbit
