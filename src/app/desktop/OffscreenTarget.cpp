/*
 * Builds the framebuffer that pictures are drawn into, from one colour and one combined depth and
 * stencil renderbuffer of the same size. It needs a current GL context. On success the new
 * framebuffer stays bound, so drawing goes to it until something else is bound.
 */
#include "app/desktop/OffscreenTarget.h"

#include <string>

namespace orbit::desktop {

Result<OffscreenTarget> OffscreenTarget::create(int width, int height) {
    OffscreenTarget target;
    target.width_ = width;
    target.height_ = height;
    target.framebuffer_ = GlFramebuffer::create();
    target.color_ = GlRenderbuffer::create();
    target.depthStencil_ = GlRenderbuffer::create();
    glBindRenderbuffer(GL_RENDERBUFFER, target.color_.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depthStencil_.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    target.bind();
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.color_.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              target.depthStencil_.get());
    // Storage and attachments give no result of their own here; this check is where a size or
    // format the driver cannot combine turns into an Error.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return Error{"cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                     " picture buffer (framebuffer status " + std::to_string(status) + ")"};
    }
    return target;
}

} // namespace orbit::desktop
