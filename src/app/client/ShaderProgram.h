#pragma once
/// A linked GLSL program and the uniform locations it was asked for. Every shader of the game is written
/// once, without a version line, in the common subset of GLSL 3.30 core and GLSL ES 3.00; the dialect
/// picks the version line (and default precisions) that the context wants, so the same source serves a
/// desktop context and a phone's.

#include "app/client/GlHandles.h"
#include "platform/Result.h"

#include <map>
#include <string>
#include <string_view>

namespace orbit::client {

/// Which GLSL the context compiles.
enum class GlslDialect { Core330, Es300 };

/// The source as the context gets it: the dialect's version line and precisions, then `body`.
std::string glslSource(GlslDialect dialect, std::string_view body);

class ShaderProgram {
public:
    /// Compiles and links; the error names the program and carries the driver's log.
    static Result<ShaderProgram> build(std::string_view name, GlslDialect dialect,
                                       std::string_view vertexBody, std::string_view fragmentBody);

    GLuint id() const { return program_.get(); }
    /// Makes this the current program.
    void use() const { glUseProgram(program_.get()); }
    /// The location of a uniform (-1 when the program has none of that name, which GL ignores on set).
    GLint uniform(std::string_view name) const;

private:
    explicit ShaderProgram(GlProgram program) : program_(std::move(program)) {}

    GlProgram program_;
    mutable std::map<std::string, GLint, std::less<>> uniforms_;
};

} // namespace orbit::client
