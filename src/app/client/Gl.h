#pragma once
/// The OpenGL functions the renderer calls. On desktop they come through libepoxy, which resolves them for
/// whichever context is current (OpenGL 3.3 core or ES 3.0); in the browser they are WebGL 2 through the
/// OpenGL ES 3.0 headers. The renderer asks the context's dialect before any call that only a desktop
/// context has, so the browser needs those names only to compile.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>

#define GL_MULTISAMPLE 0x809D
#define GL_PROGRAM_POINT_SIZE 0x8642

/// A desktop 3.3 context has only the double form; an ES context is never asked for it.
inline void glDepthRange(double nearEnd, double farEnd) {
    glDepthRangef(static_cast<GLfloat>(nearEnd), static_cast<GLfloat>(farEnd));
}
#else
#include <epoxy/gl.h>
#endif
