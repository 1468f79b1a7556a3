#pragma once
/// A framebuffer of its own, with colour, depth and stencil, for pictures of a chosen size that do not
/// depend on the window (a hidden window's own pixels belong to nobody, and a picture taller than the
/// screen would not fit on it). Drawing goes into a multisampled buffer where the driver offers one, so
/// pictures show the same smooth edges as the window; resolve() turns it into plain pixels for reading.

#include "app/client/GlHandles.h"
#include "platform/Result.h"

namespace orbit::client {

class OffscreenTarget {
public:
    /// A complete framebuffer of `width` x `height` pixels, or why the driver refused it.
    static Result<OffscreenTarget> create(int width, int height);

    /// Makes it the target of drawing.
    void bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get()); }
    /// Resolves the samples drawn so far into plain pixels and makes those the target of reading.
    void resolve() const;
    /// Samples per pixel (0 when drawing is not multisampled).
    int samples() const { return samples_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    OffscreenTarget() = default;
    GlFramebuffer framebuffer_;
    GlRenderbuffer color_;
    GlRenderbuffer depthStencil_;
    GlFramebuffer resolved_; ///< the plain pixels of a multisampled target
    GlRenderbuffer resolvedColor_;
    int samples_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace orbit::client
