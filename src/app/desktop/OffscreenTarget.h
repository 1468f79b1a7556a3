#pragma once
/// A framebuffer of its own, with colour, depth and stencil, for pictures of a chosen size that do not
/// depend on the window (a hidden window's own pixels belong to nobody, and a picture taller than the
/// screen would not fit on it).

#include "app/desktop/GlHandles.h"
#include "platform/Result.h"

namespace orbit::desktop {

class OffscreenTarget {
public:
    /// A complete framebuffer of `width` x `height` pixels, or why the driver refused it.
    static Result<OffscreenTarget> create(int width, int height);

    /// Makes it the target of drawing and reading.
    void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get()); }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    OffscreenTarget() = default;
    GlFramebuffer framebuffer_;
    GlRenderbuffer color_;
    GlRenderbuffer depthStencil_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace orbit::desktop
