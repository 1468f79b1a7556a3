#pragma once
/// A mesh drawn flat for the interface: its triangles turned, fitted into a square of the screen and
/// shaded by one light, far ones first so nearer ones cover them. The house advert shows our rockets and
/// planets this way, on the interface's own textured triangles, without the 3D view.

#include "app/client/TexturedVertex.h"
#include "platform/Color.h"
#include "platform/Quaternion.h"
#include "platform/Vector3.h"
#include "platform/ui/Rect.h"

#include <vector>

namespace orbit {
class Mesh;
}

namespace orbit::client {

/// One mesh of the picture, placed in the picture's own space.
struct SilhouettePart {
    const Mesh* mesh = nullptr;
    Vector3 scale{1, 1, 1};
    Quaternion rotation; ///< identity by default
    Color color;
};

/// The parts turned by `turn`, fitted (all together) into `box`, as triangles in screen pixels (y up).
std::vector<TexturedVertex> silhouetteTriangles(const std::vector<SilhouettePart>& parts,
                                                const Quaternion& turn, const Rect& box);

} // namespace orbit::client
