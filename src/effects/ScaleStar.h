#pragma once
/// The growing star of the main menu's star pair: when it starts it toggles MyBauble's ScaleStar off and
/// on, grows its own object from its scale to (6, 6, 6) over one second and logs "REBOOTED". Starindex
/// reads 2 while it grows and 3 once it has grown; StarManager swaps the pair on it.

#include "platform/scene/Reflection.h"

namespace orbit {

class ScaleStar : public Behaviour {
public:
    float Starindex = 0;      ///< 2 once started, 3 once grown
    Ref<GameObject> MyBauble; ///< the object whose ScaleStar is switched off and on at start

    void Start() override;

    static void Describe(TypeBuilder<ScaleStar>& type);

private:
    /// Grows this object over `time` seconds, then sets Starindex to 3.
    Routine StarScaler(float time);
};

} // namespace orbit
