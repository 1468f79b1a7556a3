#pragma once
/// A list of textured, coloured triangles with the texture each run of them uses, drawn in the order they
/// were added. Neighbouring runs on the same texture merge, so shapes on the shared white texture cost a
/// single draw call between two text lines. One vertex buffer, refilled every time it is drawn.

#include "app/desktop/GlHandles.h"
#include "app/desktop/TexturedVertex.h"

#include <vector>

namespace orbit::desktop {

class TexturedBatch {
public:
    /// Makes the buffers; needs a current context.
    TexturedBatch();

    /// Adds triangles (three vertices each) drawn with `texture`.
    void add(GLuint texture, const std::vector<TexturedVertex>& triangles);
    /// Adds the triangles in vertices()[first..] (appended by the caller) drawn with `texture`.
    void addAppended(GLuint texture, std::size_t first);
    std::vector<TexturedVertex>& vertices() { return vertices_; }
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
    };
    GlVertexArray vertexArray_;
    GlBuffer buffer_;
    std::vector<TexturedVertex> vertices_;
    std::vector<Run> runs_;
};

} // namespace orbit::desktop
