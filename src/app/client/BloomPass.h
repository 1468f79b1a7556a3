#pragma once
/// Bloom: light spilling round whatever glows. The scene's glow is drawn into a small target (a fraction
/// of the screen's size, with a depth buffer of its own), blurred along each axis in turn between two such
/// targets, and laid over the picture. The small size keeps it cheap on the software renderer: a quarter
/// of the width and height is one sixteenth of the pixels, and the blur widens with it. Needs a current
/// context for its whole life.

#include "app/client/DrawStats.h"
#include "app/client/GlHandles.h"
#include "app/client/ShaderProgram.h"
#include "platform/Result.h"

#include <memory>

namespace orbit::client {

/// How the bloom is drawn; the renderer lowers it when frames run long.
struct BloomQuality {
    int divisor = 4; ///< the glow target is the screen's size divided by this
    int taps = 9;    ///< blur taps along each axis: 9 or 5
};

class BloomPass {
public:
    /// Builds the blur and composite programs; the error carries the driver's compile log.
    static Result<std::unique_ptr<BloomPass>> create(GlslDialect dialect);

    /// Makes the glow target for a screen of `width` x `height` pixels current, cleared to black, with its
    /// viewport set; false when the driver refuses such a target (then there is no bloom).
    bool beginGlow(int width, int height, const BloomQuality& quality);
    /// Blurs what was drawn since beginGlow and lays it, `strength` times, over `framebuffer`'s `width` x
    /// `height` pixels, which it leaves bound with that viewport.
    void finish(GLuint framebuffer, int width, int height, const BloomQuality& quality, float strength,
                DrawStats& stats);

private:
    BloomPass(ShaderProgram blur, ShaderProgram composite);
    bool resize(int width, int height);

    ShaderProgram blur_;
    ShaderProgram composite_;
    GlVertexArray emptyArray_; ///< full-screen triangles make their corners from the vertex number
    GlTexture glow_;
    GlTexture across_; ///< the glow blurred along x, before the blur along y writes back into glow_
    GlRenderbuffer depth_;
    GlFramebuffer glowTarget_;
    GlFramebuffer acrossTarget_;
    int width_ = 0;
    int height_ = 0;
    bool complete_ = false;
};

} // namespace orbit::client
