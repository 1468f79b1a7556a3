#pragma once
/// Owning, move-only handles for OpenGL object names (buffers, vertex arrays, textures, framebuffers,
/// renderbuffers, shaders, programs). A handle deletes its object when it goes out of scope, so every
/// handle must be destroyed while the context that made it is still current: the app destroys its
/// renderers before the context.

#include "app/client/Gl.h"

#include <utility>

namespace orbit::client {

template <typename Kind> class GlHandle {
public:
    GlHandle() = default;
    explicit GlHandle(GLuint name) : name_(name) {}
    ~GlHandle() { reset(); }
    GlHandle(GlHandle&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
    GlHandle& operator=(GlHandle&& other) noexcept {
        if (this != &other) {
            reset();
            name_ = std::exchange(other.name_, 0);
        }
        return *this;
    }
    GlHandle(const GlHandle&) = delete;
    GlHandle& operator=(const GlHandle&) = delete;

    /// A new object of this kind.
    static GlHandle create() { return GlHandle(Kind::create()); }

    GLuint get() const { return name_; }
    explicit operator bool() const { return name_ != 0; }
    /// Deletes the object now (no-op for an empty handle).
    void reset() {
        if (name_ != 0) {
            Kind::destroy(name_);
            name_ = 0;
        }
    }

private:
    GLuint name_ = 0;
};

namespace gl_kind {
struct Buffer {
    static GLuint create() {
        GLuint name = 0;
        glGenBuffers(1, &name);
        return name;
    }
    static void destroy(GLuint name) { glDeleteBuffers(1, &name); }
};
struct VertexArray {
    static GLuint create() {
        GLuint name = 0;
        glGenVertexArrays(1, &name);
        return name;
    }
    static void destroy(GLuint name) { glDeleteVertexArrays(1, &name); }
};
struct Texture {
    static GLuint create() {
        GLuint name = 0;
        glGenTextures(1, &name);
        return name;
    }
    static void destroy(GLuint name) { glDeleteTextures(1, &name); }
};
struct Framebuffer {
    static GLuint create() {
        GLuint name = 0;
        glGenFramebuffers(1, &name);
        return name;
    }
    static void destroy(GLuint name) { glDeleteFramebuffers(1, &name); }
};
struct Renderbuffer {
    static GLuint create() {
        GLuint name = 0;
        glGenRenderbuffers(1, &name);
        return name;
    }
    static void destroy(GLuint name) { glDeleteRenderbuffers(1, &name); }
};
struct Shader {
    static void destroy(GLuint name) { glDeleteShader(name); }
};
struct Program {
    static GLuint create() { return glCreateProgram(); }
    static void destroy(GLuint name) { glDeleteProgram(name); }
};
} // namespace gl_kind

using GlBuffer = GlHandle<gl_kind::Buffer>;
using GlVertexArray = GlHandle<gl_kind::VertexArray>;
using GlTexture = GlHandle<gl_kind::Texture>;
using GlFramebuffer = GlHandle<gl_kind::Framebuffer>;
using GlRenderbuffer = GlHandle<gl_kind::Renderbuffer>;
/// Made with glCreateShader(type), which takes an argument; wrap the name it returns.
using GlShader = GlHandle<gl_kind::Shader>;
using GlProgram = GlHandle<gl_kind::Program>;

} // namespace orbit::client
