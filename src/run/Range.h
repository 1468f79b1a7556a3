#pragma once

#include "platform/scene/Reflection.h"

namespace orbit {

/// A trigger helper that compares whatever enters or leaves it with the tag "Range" and does nothing more.
class Range : public Behaviour {
public:
    Ref<GameObject> Grabber; ///< the object this range belongs to

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static void Describe(TypeBuilder<Range>& type) { type.field("Grabber", &Range::Grabber); }
};

} // namespace orbit
