#pragma once
/// Lines and spheres that components describe for the debug overlay, which the desktop game draws over
/// the scene while it is switched on. Components never draw: they record shapes here, and only while the
/// overlay is on (recording is skipped otherwise), so play pays nothing for it.
///
/// Shapes recorded during a fixed step (FixedUpdate, contact events) show until the next fixed step has
/// run, so a frame without a fixed step still shows the last step's shapes. Shapes recorded outside a
/// fixed step show until the next frame starts. A scene load clears everything.

#include "platform/Color.h"
#include "platform/Vector3.h"
#include "platform/scene/EngineSystem.h"

#include <vector>

namespace orbit {

class DebugDraw : public EngineSystem {
public:
    struct Line {
        Vector3 from; ///< world space (m)
        Vector3 to;   ///< world space (m)
        Color color;
    };
    struct Sphere {
        Vector3 center; ///< world space (m)
        float radius = 0;
        Color color;
    };

    explicit DebugDraw(Engine& engine) : engine_(engine) {}

    /// The engine's debug shapes, or nullptr when it runs without them.
    static DebugDraw* of(Engine& engine);

    /// Whether shapes are recorded (and drawn). Off until switched on; switching off drops what was kept.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);

    /// Records a line; nothing while the overlay is off.
    void line(Vector3 from, Vector3 to, Color color);
    /// Records a sphere outline; nothing while the overlay is off.
    void sphere(Vector3 center, float radius, Color color);

    /// Everything on show now: the last fixed step's shapes, then this frame's.
    std::vector<Line> lines() const;
    std::vector<Sphere> spheres() const;

    void frameStart(Engine& engine) override;
    void physicsStep(Engine& engine, float seconds) override;
    void sceneLoaded(Engine& engine) override;

private:
    struct Shapes {
        std::vector<Line> lines;
        std::vector<Sphere> spheres;
        void clear() {
            lines.clear();
            spheres.clear();
        }
    };
    Shapes& recording();

    Engine& engine_;
    bool enabled_ = false;
    Shapes stepRecording_; ///< filled by the fixed step under way
    Shapes stepShown_;     ///< the last complete fixed step's
    Shapes frame_;         ///< recorded outside fixed steps this frame
};

} // namespace orbit
