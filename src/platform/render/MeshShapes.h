#pragma once
/// Procedural meshes for the basic shapes, centred on the origin, with smooth or flat normals as the
/// shape calls for and texture coordinates in channel 0. Round shapes are built about the Y axis.
/// Closed shapes are watertight (seam vertices sit at exactly the same positions) and every
/// triangle faces outwards. Segment counts below a shape's minimum are raised to it.

#include "platform/Vector2.h"
#include "platform/Vector3.h"
#include "platform/render/Mesh.h"

namespace orbit::MeshShapes {

/// A box of the given size in metres: 24 vertices (flat faces), 12 triangles.
Mesh box(Vector3 size = Vector3::One());
/// A single face in the XY plane facing -Z (towards a camera looking along +Z): 4 vertices, 2 triangles.
Mesh quad(Vector2 size = {1.0f, 1.0f});
/// A flat grid in the XZ plane facing +Y, `subdivisions` cells along each side (minimum 1).
Mesh plane(Vector2 size = {10.0f, 10.0f}, int subdivisions = 10);
/// A UV sphere: `segments` around (minimum 3), `rings` from pole to pole (minimum 2).
Mesh sphere(float radius = 0.5f, int segments = 24, int rings = 16);
/// A capsule along Y of total `height` (at least 2 x radius): `capRings` rings per half sphere (minimum 1).
Mesh capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 8);
/// A closed cylinder along Y with flat caps.
Mesh cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
/// A closed cone along Y: base at -height/2, tip at +height/2.
Mesh cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
/// A ring in the XZ plane: `radius` to the middle of the tube, `tubeSegments` around the tube (minimum 3).
Mesh torus(float radius = 0.5f, float tubeRadius = 0.15f, int segments = 32, int tubeSegments = 12);

/// A flat ring in the XZ plane from `innerRadius` to `outerRadius` (a planet's rings), with a face up (+Y)
/// and a face down, so it shows from both sides. The second texture coordinate runs from 0 at the inner
/// edge to 1 at the outer one, the first once round.
Mesh annulus(float innerRadius = 0.3f, float outerRadius = 0.5f, int segments = 96);

} // namespace orbit::MeshShapes
