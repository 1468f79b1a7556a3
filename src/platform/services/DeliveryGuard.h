#pragma once
/// Who a queued service answer is for. An answer for a component is checked
/// against the component's weak handle when it is about to run: once the
/// component has been removed the answer is dropped, so a handler never
/// touches a component, or the routine state it owned, that is gone. An
/// unguarded answer always runs; only engine code that outlives the services
/// uses it. A guard is made on the game thread and may be copied to and moved
/// around on worker threads; only allows() must run on the game thread.

#include "platform/Ref.h"
#include "platform/scene/Behaviour.h"

namespace orbit {

class DeliveryGuard {
public:
    /// An answer for `requester`; it is dropped once the component has been removed.
    static DeliveryGuard of(Behaviour& requester) { return DeliveryGuard(requester.ref(), true); }
    /// An answer that always runs; its handler must not refer to anything that may be removed.
    static DeliveryGuard none() { return DeliveryGuard({}, false); }
    /// A guard for a listener object: guarded by the component when the listener is one, else none().
    template <typename Listener> static DeliveryGuard forListener(Listener& listener) {
        if (auto* component = dynamic_cast<Behaviour*>(&listener)) {
            return of(*component);
        }
        return none();
    }

    /// True when the answer may run now. Game thread only.
    bool allows() const { return !guarded_ || requester_.alive(); }
    bool guarded() const { return guarded_; }

private:
    DeliveryGuard(Ref<Behaviour> requester, bool guarded) : requester_(requester), guarded_(guarded) {}

    Ref<Behaviour> requester_;
    bool guarded_ = false;
};

} // namespace orbit
