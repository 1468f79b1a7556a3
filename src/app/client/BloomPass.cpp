/*
 * Draws a frame's bloom in two calls with the caller's glowing objects drawn in between. beginGlow
 * sizes, binds and clears the small target; finish blurs it and blends it over the given
 * framebuffer. finish neither allocates nor checks anything, so it may follow only a beginGlow
 * that returned true. Both change global GL state, and the drawing in between must leave the
 * viewport as beginGlow set it, since the blur draws with it.
 */
#include "app/client/BloomPass.h"

#include "app/client/Shaders.h"

#include <algorithm>

namespace orbit::client {
namespace {

void allocateTexture(const GlTexture& texture, int width, int height) {
    glBindTexture(GL_TEXTURE_2D, texture.get());
    // Only level 0 is stored, so the minifying filter must be one without mipmaps or the texture
    // would be incomplete.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Linear filtering does the blur's folded taps and smooths the glow as it is stretched back up.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Taps beyond the border repeat the edge pixel; wrapping would bring in glow from the opposite
    // side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace

Result<std::unique_ptr<BloomPass>> BloomPass::create(GlslDialect dialect) {
    Result<ShaderProgram> blur =
        ShaderProgram::build("blur", dialect, shaders::kFullScreenVertex, shaders::kBlurFragment);
    if (!blur) {
        return Error{blur.error()};
    }
    Result<ShaderProgram> composite =
        ShaderProgram::build("bloom", dialect, shaders::kFullScreenVertex, shaders::kBloomFragment);
    if (!composite) {
        return Error{composite.error()};
    }
    return std::unique_ptr<BloomPass>(new BloomPass(std::move(blur.value()), std::move(composite.value())));
}

BloomPass::BloomPass(ShaderProgram blur, ShaderProgram composite)
    : blur_(std::move(blur)), composite_(std::move(composite)), emptyArray_(GlVertexArray::create()) {}

bool BloomPass::resize(int width, int height) {
    // The outcome is remembered along with the size, so a refused size is not tried again every
    // frame. The stored size starts at 0 and beginGlow asks for at least 1, so the first call
    // always allocates.
    if (width == width_ && height == height_) {
        return complete_;
    }
    width_ = width;
    height_ = height;
    glow_ = GlTexture::create();
    across_ = GlTexture::create();
    depth_ = GlRenderbuffer::create();
    glowTarget_ = GlFramebuffer::create();
    acrossTarget_ = GlFramebuffer::create();
    allocateTexture(glow_, width, height);
    allocateTexture(across_, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, glowTarget_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glow_.get(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // This target gets no depth buffer because only the blur draws into it, with depth testing
    // off.
    glBindFramebuffer(GL_FRAMEBUFFER, acrossTarget_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, across_.get(), 0);
    complete_ = complete_ && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    return complete_;
}

bool BloomPass::beginGlow(int width, int height, const BloomQuality& quality) {
    const int divisor = std::max(quality.divisor, 1);
    // A 1920 x 1080 screen with divisor 4 gives 480 x 270; the lower bound of 1 keeps a tiny
    // screen from asking for an empty texture.
    if (!resize(std::max(width / divisor, 1), std::max(height / divisor, 1))) {
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, glowTarget_.get());
    glViewport(0, 0, width_, height_);
    // glClear obeys the write masks, so a mask left off by earlier drawing would keep old glow or
    // depth in the target.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

void BloomPass::finish(GLuint framebuffer, int width, int height, const BloomQuality& quality, float strength,
                       DrawStats& stats) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // Core profiles refuse to draw without a bound vertex array, even when the shader reads no
    // attributes.
    glBindVertexArray(emptyArray_.get());
    glActiveTexture(GL_TEXTURE0);
    blur_.use();
    glUniform1i(blur_.uniform("uImage"), 0);
    glUniform1i(blur_.uniform("uTaps"), quality.taps);
    struct Axis {
        const GlFramebuffer& into;
        const GlTexture& from;
        float x;
        float y;
    };
    // Each pass samples one texture and writes the other, since reading the texture being drawn
    // into is undefined. The step is one texel along the pass's axis, 1/480 across a 480-pixel
    // target, and the second pass needs the first one's result.
    for (const Axis& axis : {Axis{acrossTarget_, glow_, 1.0f / static_cast<float>(width_), 0.0f},
                             Axis{glowTarget_, across_, 0.0f, 1.0f / static_cast<float>(height_)}}) {
        glBindFramebuffer(GL_FRAMEBUFFER, axis.into.get());
        glBindTexture(GL_TEXTURE_2D, axis.from.get());
        glUniform2f(blur_.uniform("uStep"), axis.x, axis.y);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.sceneDrawCalls;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    composite_.use();
    glUniform1i(composite_.uniform("uImage"), 0);
    glUniform1f(composite_.uniform("uStrength"), strength);
    glBindTexture(GL_TEXTURE_2D, glow_.get());
    glEnable(GL_BLEND);
    // This blend gives glow + picture * (1 - glow), which brightens without clipping: 0.5 over 0.6
    // makes 0.8 where plain adding would reach 1.1. Black glow leaves the picture unchanged.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.sceneDrawCalls;
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Depth writes and testing come back on, but culling, stencil and blending stay off, so later
    // drawing that needs those must enable them itself.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

} // namespace orbit::client
