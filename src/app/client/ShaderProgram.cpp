/*
 * Turns two GLSL bodies into a linked program, or into an error carrying GL's log. build gives
 * each body its header through glslSource, compiles the vertex stage and then the fragment stage,
 * and links them, stopping at the first failure. The finished program then answers uniform lookups
 * from a cache that fills as names are asked for. Apart from glslSource, this all needs a current
 * GL context.
 */
#include "app/client/ShaderProgram.h"

#include <vector>

namespace orbit::client {
namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // GL counts the terminating null in the length, so 1 is an empty log just as 0 is.
    if (length <= 1) {
        return "(no log)";
    }
    std::vector<char> text(static_cast<std::size_t>(length));
    if (program) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

Result<GlShader> compile(std::string_view name, GLenum stage, const std::string& source) {
    GlShader shader(glCreateShader(stage));
    const char* text = source.c_str();
    // With no lengths passed, GL reads up to the terminating null, which is why the source comes
    // as a std::string.
    glShaderSource(shader.get(), 1, &text, nullptr);
    glCompileShader(shader.get());
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        return Error{"shader '" + std::string(name) + "' (" +
                     (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                     ") does not compile: " + infoLog(shader.get(), false)};
    }
    return shader;
}

} // namespace

std::string glslSource(GlslDialect dialect, std::string_view body) {
    // GLSL wants the version line ahead of any other code, so a body must not bring its own.
    std::string source = dialect == GlslDialect::Core330
                             ? "#version 330 core\n"
                             : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    source += body;
    return source;
}

Result<ShaderProgram> ShaderProgram::build(std::string_view name, GlslDialect dialect,
                                           std::string_view vertexBody, std::string_view fragmentBody) {
    Result<GlShader> vertex = compile(name, GL_VERTEX_SHADER, glslSource(dialect, vertexBody));
    if (!vertex) {
        return Error{vertex.error()};
    }
    Result<GlShader> fragment = compile(name, GL_FRAGMENT_SHADER, glslSource(dialect, fragmentBody));
    if (!fragment) {
        return Error{fragment.error()};
    }
    GlProgram program = GlProgram::create();
    glAttachShader(program.get(), vertex.value().get());
    glAttachShader(program.get(), fragment.value().get());
    glLinkProgram(program.get());
    GLint linked = GL_FALSE;
    glGetProgramiv(program.get(), GL_LINK_STATUS, &linked);
    // Linking is over, so the program no longer needs its shaders; detaching before the status
    // check covers the failure path too.
    glDetachShader(program.get(), vertex.value().get());
    glDetachShader(program.get(), fragment.value().get());
    if (linked != GL_TRUE) {
        return Error{"shader '" + std::string(name) + "' does not link: " + infoLog(program.get(), true)};
    }
    return ShaderProgram(std::move(program));
}

GLint ShaderProgram::uniform(std::string_view name) const {
    if (const auto found = uniforms_.find(name); found != uniforms_.end()) {
        return found->second;
    }
    const GLint location = glGetUniformLocation(program_.get(), std::string(name).c_str());
    // A -1 is stored as well, so a missing name costs one GL query, not one per call.
    uniforms_.emplace(std::string(name), location);
    return location;
}

} // namespace orbit::client
