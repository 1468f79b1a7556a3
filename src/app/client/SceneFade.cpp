#include "app/client/SceneFade.h"

#include "platform/Time.h"
#include "platform/scene/Engine.h"

#include <algorithm>

namespace orbit::client {

void SceneFade::sceneLoaded(Engine& /*engine*/) {
    if (!firstLoadSeen_) {
        firstLoadSeen_ = true;
        return;
    }
    // The load's own frame is drawn after its frameEnd: that frame shows at the start opacity.
    sinceLoad_ = -1.0f;
}

void SceneFade::frameEnd(Engine& engine) {
    if (sinceLoad_ < 0.0f) {
        sinceLoad_ = 0.0f;
        return;
    }
    sinceLoad_ = std::min(sinceLoad_ + engine.time().unscaledDeltaTime(), kSeconds);
}

float SceneFade::veil() const {
    const float t = std::clamp(sinceLoad_ / kSeconds, 0.0f, 1.0f);
    // Eases out: most of the dark lifts early, so the screen reads at once.
    const float left = 1.0f - t;
    return kStartOpacity * left * left;
}

} // namespace orbit::client
