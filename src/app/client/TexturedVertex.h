#pragma once
/// The vertex of every textured, coloured triangle the renderer draws: interface shapes and text in
/// pixels (z = 0), 3D texts and line ribbons in world space.

#include "platform/Color.h"
#include "platform/Vector3.h"

namespace orbit::client {

struct TexturedVertex {
    float x = 0; ///< position (pixels or metres)
    float y = 0;
    float z = 0;
    float u = 0; ///< texture coordinates, v = 0 at the top row of the picture
    float v = 0;
    Color color; ///< multiplies the texture
};

} // namespace orbit::client
