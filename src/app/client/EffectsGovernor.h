#pragma once
/// Keeps frames quick by turning the costly passes down, one step at a time, when frames run long (the
/// software renderer at phone sizes), and back up when there is room again. Frame times are taken in
/// windows of `windowFrames`; the first `settleFrames` after a change are left out, as they carry the cost
/// of the change itself (new targets, shaders warming up). When a window's median exceeds the budget the
/// effects go down a step: the bloom first at a smaller size with fewer taps, then the bloom off, then
/// multisampling off, and last the procedural shading (the nebula and the planets' surface patterns),
/// which is most of what is left of a frame on the software renderer. After `raiseAfterWindows` windows in a
/// row under `raiseBelow` of the budget they go up a step again (a lighter screen, or the machine less busy);
/// a step that proves too slow again at once doubles that wait, so the level settles instead of swinging to
/// and fro.

#include <cstddef>
#include <string>
#include <vector>

namespace orbit::client {

/// The steps, from every effect on to the fewest.
enum class EffectsLevel { Full = 0, SmallBloom = 1, NoBloom = 2, NoMultisample = 3, Plain = 4 };

/// What the renderer runs at a level.
struct EffectsChoice {
    bool bloom = true;
    int bloomDivisor = 4; ///< the bloom's target is the screen's size divided by this
    int bloomTaps = 9;    ///< blur taps along each axis
    bool multisample = true;
    bool detail = true; ///< the nebula and the surface patterns; off, a plain sky and plain surfaces
};

/// The passes each level keeps.
EffectsChoice effectsAt(EffectsLevel level);
/// The passes of a level in words, for logs and benchmark reports.
std::string describeEffects(EffectsLevel level);

class EffectsGovernor {
public:
    struct Settings {
        double budgetSeconds = 0.008; ///< the median frame time to keep under
        double raiseBelow = 0.5;      ///< a median under this share of the budget raises a step
        int windowFrames = 60;        ///< frames per measured window
        int settleFrames = 20;        ///< frames left out after a change
        int raiseAfterWindows = 3;    ///< quick windows in a row that raise a step, at first
    };

    explicit EffectsGovernor(Settings settings);
    EffectsGovernor() : EffectsGovernor(Settings{}) {}

    /// Takes one frame's time, in seconds; true when the level changed with it.
    bool addFrame(double seconds);
    EffectsLevel level() const { return level_; }
    /// True when some effect is down from its best, so the settings can say so.
    bool reduced() const { return level_ != EffectsLevel::Full; }

private:
    Settings settings_;
    EffectsLevel level_ = EffectsLevel::Full;
    int patience_ = 0;        ///< quick windows in a row needed to raise a step
    int quickWindows_ = 0;    ///< quick windows in a row so far
    bool justRaised_ = false; ///< the last change raised a step and no window has passed at it since
    int settling_ = 0;
    std::vector<double> window_;
};

} // namespace orbit::client
