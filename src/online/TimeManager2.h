#pragma once
/// A status line that shows the server clock's raw answer: one GET with a 3-second limit when it starts.

#include "platform/scene/Reflection.h"
#include "platform/ui/Text.h"

namespace orbit {

class TimeManager2 : public Behaviour {
public:
    Ref<Text> txt; ///< shows the answer's body as it came, also the empty text after a timeout

    void Start() override;

    static void Describe(TypeBuilder<TimeManager2>& type);

private:
    Routine ShowServerTime();
};

} // namespace orbit
