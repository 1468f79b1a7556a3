/*
 * Makes two test components usable from scene files by tying names to their members and
 * registering the types. The strings are what scenes refer to, so renaming one breaks the scenes
 * that use it.
 */
#include "support/TestComponents.h"

#include "platform/scene/Engine.h"

namespace orbit::test {

void CallRecorder::record(const char* call) {
    // The label is read at the time of the call, so the default gives "recorder:Awake" unless a
    // scene or test has set another by then.
    log().info(label + ":" + call);
}

void CallRecorder::Describe(TypeBuilder<CallRecorder>& type) {
    type.field("label", &CallRecorder::label);
}
ORBIT_REGISTER_COMPONENT(CallRecorder);

void FieldProbe::Describe(TypeBuilder<FieldProbe>& type) {
    type.field("number", &FieldProbe::number)
        .field("count", &FieldProbe::count)
        .field("flag", &FieldProbe::flag)
        .field("text", &FieldProbe::text)
        .field("point2", &FieldProbe::point2)
        .field("point3", &FieldProbe::point3)
        .field("tint", &FieldProbe::tint)
        .field("turn", &FieldProbe::turn)
        .field("target", &FieldProbe::target)
        .field("anchor", &FieldProbe::anchor)
        .field("recorder", &FieldProbe::recorder)
        .field("prefab", &FieldProbe::prefab)
        .field("numbers", &FieldProbe::numbers)
        .field("targets", &FieldProbe::targets)
        .field("onPing", &FieldProbe::onPing)
        .field("pings", &FieldProbe::pings)
        .field("lastText", &FieldProbe::lastText)
        .method("Ping", &FieldProbe::Ping)
        .method("Echo", &FieldProbe::Echo);
}
ORBIT_REGISTER_COMPONENT(FieldProbe);

} // namespace orbit::test
