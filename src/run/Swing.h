#pragma once

#include "platform/scene/Reflection.h"

namespace orbit {

/// Marker on swing decoration objects; no behaviour.
class Swing : public Behaviour {
public:
    static void Describe(TypeBuilder<Swing>&) {}
};

} // namespace orbit
