#pragma once
/// The completion flag a routine waits on while a service request is under
/// way. The flag's state is shared by every copy, so a completion handler can
/// hold a copy by value: it stays valid even if the routine that waits on it
/// ends first (its owner removed), where a reference to a routine local would
/// dangle.
///
///   CompletionFlag done;
///   services.backend().startGuestSession(*this, [this, done](const GuestSessionResponse& r) {
///       ...;
///       done.set();
///   });
///   co_await done.wait();

#include "platform/routine/Routine.h"

#include <memory>

namespace orbit {

class CompletionFlag {
public:
    CompletionFlag() : done_(std::make_shared<bool>(false)) {}

    /// Marks the request as finished; every copy reads done() from now on. Game thread.
    void set() const { *done_ = true; }
    /// True once set() has been called on this flag or a copy of it.
    bool done() const { return *done_; }
    /// A wait for routines: resumes at the first per-frame check after set().
    WaitUntil wait() const {
        return WaitUntil{[state = done_] { return *state; }};
    }

private:
    std::shared_ptr<bool> done_;
};

} // namespace orbit
