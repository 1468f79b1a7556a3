#pragma once
// A component that runs a test's own code from its lifecycle calls, for tests that need something to
// happen at an exact point of a frame (a removal in Update, a load request mid-frame...).

#include "platform/Time.h"
#include "platform/scene/Behaviour.h"

#include <cstdint>
#include <functional>

namespace orbit::test {

class Scripted : public Behaviour {
public:
    using Hook = std::function<void(Scripted&)>;

    Hook onStart;      ///< run from Start
    Hook onUpdate;     ///< run from every Update
    Hook onLateUpdate; ///< run from every LateUpdate

    void Start() override { run(onStart); }
    void Update() override { run(onUpdate); }
    void LateUpdate() override { run(onLateUpdate); }

    /// The number of the frame being run (the first frame is 1).
    std::uint64_t frame() const { return time().frameCount(); }

private:
    void run(const Hook& hook) {
        if (hook) {
            // A copy, so a hook that removes this component or replaces the hook still finishes safely.
            const Hook call = hook;
            call(*this);
        }
    }
};

} // namespace orbit::test
