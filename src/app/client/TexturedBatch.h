#pragma once
/// A list of textured, coloured triangles with the texture each run of them uses, drawn in the order they
/// were added. Neighbouring runs on the same texture merge, so shapes on the shared white texture cost a
/// single draw call between two text lines. One vertex buffer, refilled every time it is drawn. Runs added
/// while a clip rectangle is set draw cut to it (a scissor in window pixels).

#include "app/client/GlHandles.h"
#include "app/client/TexturedVertex.h"
#include "platform/ui/Rect.h"

#include <optional>
#include <vector>

namespace orbit::client {

class TexturedBatch {
public:
    /// Makes the buffers; needs a current context.
    TexturedBatch();

    /// Adds triangles (three vertices each) drawn with `texture`.
    void add(GLuint texture, const std::vector<TexturedVertex>& triangles);
    /// Adds the triangles in vertices()[first..] (appended by the caller) drawn with `texture`.
    void addAppended(GLuint texture, std::size_t first);
    std::vector<TexturedVertex>& vertices() { return vertices_; }
    /// The rectangle (window pixels, origin bottom-left) that triangles added from now on are cut to; none
    /// draws them whole.
    void setClip(const std::optional<Rect>& clip) { clip_ = clip; }
    bool empty() const { return runs_.empty(); }
    /// Forgets everything added.
    void clear();
    /// Uploads and draws every run with the bound textured program; returns the draw calls made.
    int draw();

private:
    struct Run {
        GLuint texture = 0;
        std::size_t first = 0;
        std::size_t count = 0;
        std::optional<Rect> clip;
    };
    GlVertexArray vertexArray_;
    GlBuffer buffer_;
    std::vector<TexturedVertex> vertices_;
    std::vector<Run> runs_;
    std::optional<Rect> clip_;
};

} // namespace orbit::client
