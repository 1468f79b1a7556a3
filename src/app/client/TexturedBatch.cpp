/*
 * Collects triangles in one vertex list and splits it into runs that share a texture and a clip
 * rectangle. Callers either hand over finished triangles or append to vertices() and then register
 * the new tail, which both end in addAppended(). draw() uploads the whole list and makes one call
 * per run; it keeps the contents, so clear() has to start the next batch.
 */
#include "app/client/TexturedBatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orbit::client {
namespace {

const void* offsetOf(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

} // namespace

TexturedBatch::TexturedBatch() : vertexArray_(GlVertexArray::create()), buffer_(GlBuffer::create()) {
    glBindVertexArray(vertexArray_.get());
    // The buffer must be bound before the attribute pointers are set: each pointer records the
    // buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
    constexpr GLsizei stride = sizeof(TexturedVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offsetOf(offsetof(TexturedVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, offsetOf(offsetof(TexturedVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, offsetOf(offsetof(TexturedVertex, color)));
    glBindVertexArray(0);
}

void TexturedBatch::add(GLuint texture, const std::vector<TexturedVertex>& triangles) {
    const std::size_t first = vertices_.size();
    vertices_.insert(vertices_.end(), triangles.begin(), triangles.end());
    addAppended(texture, first);
}

void TexturedBatch::addAppended(GLuint texture, std::size_t first) {
    const std::size_t count = vertices_.size() - first;
    if (count == 0) {
        return;
    }
    // Merging needs the new vertices to follow the last run directly. Six vertices at 0 and six
    // more at 6 with the same texture and clip become one run of 12.
    if (!runs_.empty() && runs_.back().texture == texture && runs_.back().clip == clip_ &&
        runs_.back().first + runs_.back().count == first) {
        runs_.back().count += count;
        return;
    }
    runs_.push_back({texture, first, count, clip_});
}

void TexturedBatch::clear() {
    vertices_.clear();
    runs_.clear();
    clip_.reset();
}

int TexturedBatch::draw() {
    if (runs_.empty()) {
        return 0;
    }
    glBindVertexArray(vertexArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
    // A fresh store each time lets the driver keep drawing from the old one while this one fills.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(TexturedVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    int calls = 0;
    for (const Run& run : runs_) {
        if (run.clip) {
            glEnable(GL_SCISSOR_TEST);
            // Rounds outwards so partly covered pixels stay visible: x = 10.4 with xMax = 30.7
            // gives a start of 10 and a width of 31 - 10 = 21. The max keeps the size from going
            // negative, which glScissor rejects.
            const auto x = static_cast<GLint>(std::floor(run.clip->x));
            const auto y = static_cast<GLint>(std::floor(run.clip->y));
            glScissor(
                x, y,
                static_cast<GLsizei>(std::max(0.0f, std::ceil(run.clip->xMax()) - static_cast<float>(x))),
                static_cast<GLsizei>(std::max(0.0f, std::ceil(run.clip->yMax()) - static_cast<float>(y))));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++calls;
    }
    // The scissor test is context state, so left on it would cut whatever is drawn next.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    return calls;
}

} // namespace orbit::client
