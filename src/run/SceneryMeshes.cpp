// The far planet of the run fills a good part of the screen, so it gets a sphere fine enough to stay round
// and smoothly shaded at that size, as the planet in the shop is seen close up.

#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshShapes.h"

namespace orbit {
namespace {

Mesh scenerySphere() {
    Mesh mesh = MeshShapes::sphere(0.5f, 72, 48);
    mesh.setName("ScenerySphere");
    return mesh;
}

} // namespace

ORBIT_REGISTER_MESH("ScenerySphere", scenerySphere);

} // namespace orbit
