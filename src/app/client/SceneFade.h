#pragma once
/// The short fade that joins one screen to the next: when a scene has loaded, the new screen rises out of
/// dark over a quarter of a second of real frame time (game time may be stopped, as behind an advert). The
/// game's first screen shows at once.
/// The desktop app draws a black veil of `veil()` opacity over everything.

#include "platform/scene/EngineSystem.h"

namespace orbit::client {

class SceneFade : public EngineSystem {
public:
    /// Seconds the new screen takes to show fully.
    static constexpr float kSeconds = 0.25f;
    /// The veil's opacity right after a load.
    static constexpr float kStartOpacity = 0.85f;

    void sceneLoaded(Engine& engine) override;
    void frameEnd(Engine& engine) override;

    /// The veil's opacity now: kStartOpacity at a load, falling smoothly to 0 after kSeconds.
    float veil() const;

private:
    float sinceLoad_ = kSeconds;
    bool firstLoadSeen_ = false;
};

} // namespace orbit::client
