/*
 * Makes a framebuffer for drawing pictures off screen, multisampled where the driver allows it and
 * plain otherwise. A multisampled target has a second, single-sampled framebuffer, into which its
 * colour is copied on resolving. A sample count of 0 marks the plain kind, which needs no copy.
 */
#include "app/client/OffscreenTarget.h"

#include <algorithm>
#include <string>

namespace orbit::client {
namespace {

constexpr int kPictureSamples = 4;

/// A framebuffer of a colour and a depth-stencil renderbuffer; false when the driver refuses it.
bool attach(GlFramebuffer& framebuffer, GlRenderbuffer& color, GlRenderbuffer* depthStencil, int samples,
            int width, int height) {
    // Assigning new handles deletes what they held, so a retry after a refused attempt leaks
    // nothing.
    framebuffer = GlFramebuffer::create();
    color = GlRenderbuffer::create();
    glBindRenderbuffer(GL_RENDERBUFFER, color.get());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    if (depthStencil != nullptr) {
        *depthStencil = GlRenderbuffer::create();
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil->get());
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color.get());
    if (depthStencil != nullptr) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depthStencil->get());
    }
    // The framebuffer stays bound whatever the result, which lets the caller query its status.
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

} // namespace

Result<OffscreenTarget> OffscreenTarget::create(int width, int height) {
    OffscreenTarget target;
    target.width_ = width;
    target.height_ = height;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A driver offering 2 samples gives 2; a result of 1 or less goes straight to the plain
    // target.
    target.samples_ = std::min(kPictureSamples, static_cast<int>(maxSamples));
    if (target.samples_ > 1 &&
        attach(target.framebuffer_, target.color_, &target.depthStencil_, target.samples_, width, height) &&
        attach(target.resolved_, target.resolvedColor_, nullptr, 0, width, height)) {
        // The second attach left the resolved framebuffer bound, so the target is bound again
        // before it is returned.
        target.bind();
        return target;
    }
    target.samples_ = 0;
    if (!attach(target.framebuffer_, target.color_, &target.depthStencil_, 0, width, height)) {
        // Read before unbinding, as the query reports on whichever framebuffer is bound.
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return Error{"cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                     " picture buffer (framebuffer status " + std::to_string(status) + ")"};
    }
    return target;
}

void OffscreenTarget::resolve() const {
    if (samples_ == 0) {
        bind();
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.get());
    // Resolving needs equal source and destination rectangles; only colour is copied, as the
    // second framebuffer has no depth or stencil.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Leaves the single-sampled picture bound, since pixels cannot be read directly from a
    // multisampled framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, resolved_.get());
}

} // namespace orbit::client
