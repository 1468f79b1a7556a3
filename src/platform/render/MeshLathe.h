#pragma once
/// Round bodies turned from a profile, as on a lathe: each profile point is a ring of `segments` vertices
/// about the Y axis, and neighbouring rings are joined by a band of triangles. Normals are smooth round
/// the axis and along the profile; a point marked as a crease gets two rings, so the bands on either
/// side keep their own normals (the rim of a nozzle, the shoulder of a nose cone). A point of radius 0
/// closes the body there. Texture channel 0 holds (turn 0..1, distance along the profile 0..1).

#include "platform/render/Mesh.h"

#include <span>

namespace orbit::MeshShapes {

/// One point of a lathe profile.
struct LatheRing {
    float y = 0;         ///< height along the axis, metres
    float radius = 0;    ///< distance from the axis, metres (0 closes the body)
    bool crease = false; ///< a hard edge here instead of a smooth bend
};

/// The body turned from `profile` (at least two points, listed bottom to top; fewer give an empty
/// mesh), `segments` round (minimum 3). Triangles face away from the axis where the profile climbs.
Mesh lathe(std::span<const LatheRing> profile, int segments = 32);

} // namespace orbit::MeshShapes
