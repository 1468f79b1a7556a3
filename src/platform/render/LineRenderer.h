#pragma once
/// A strip of connected points drawn as a flat ribbon facing the camera (the grapple cable). The width
/// and colour run linearly from the first point to the last. Points are in world space, or in the
/// object's own space when useWorldSpace is off.

#include "platform/Color.h"
#include "platform/Vector3.h"
#include "platform/render/Material.h"
#include "platform/scene/Reflection.h"

#include <memory>
#include <vector>

namespace orbit {

class LineRenderer : public Behaviour {
public:
    std::vector<Vector3> positions;     ///< the points, in order (see positionCount)
    float startWidth = 0.1f;            ///< ribbon width at the first point, metres
    float endWidth = 0.1f;              ///< ribbon width at the last point, metres
    Color startColor = Color::White();  ///< colour at the first point
    Color endColor = Color::White();    ///< colour at the last point
    bool useWorldSpace = true;          ///< points are world positions (else local to the object)
    bool loop = false;                  ///< also join the last point to the first
    std::shared_ptr<Material> material; ///< how the ribbon is shaded; nullptr: the plain "Line" shader

    /// Number of points drawn.
    int positionCount() const { return static_cast<int>(positions.size()); }
    /// Resizes the point list; new points are at the origin. A negative count is logged and read as 0.
    void setPositionCount(int count);
    /// Moves one point; an index outside [0, positionCount()) is logged and ignored.
    void setPosition(int index, Vector3 position);
    /// One point; an index outside [0, positionCount()) is logged and reads as the origin.
    Vector3 getPosition(int index) const;
    /// Replaces every point.
    void setPositions(std::vector<Vector3> points) { positions = std::move(points); }

    /// Joins the draw lists.
    void OnEnable() override;
    /// Leaves the draw lists.
    void OnDisable() override;

    static void Describe(TypeBuilder<LineRenderer>& type);
};

} // namespace orbit
