/*
 * Builds a Bullet box, sphere or capsule from a collider's description and its object's scale.
 * buildShape settles the scale and centre first; then each case checks its own dimensions, scales
 * them and raises them to at least kMinDimension. Replaced values and negative dimensions are
 * reported through note, while a negative scale and the raising to the minimum are silent. The
 * caller owns the shape and receives the centre separately in `offset`.
 */
#include "platform/physics/detail/ShapeFactory.h"

#include "platform/NumberText.h"
#include "platform/physics/detail/BulletMath.h"

#include <algorithm>
#include <cmath>

namespace orbit::physics_detail {
namespace {

// Below this a dimension degenerates in Bullet's support functions; planes keep this thickness.
constexpr float kMinDimension = 1e-4f;
// Bullet's usual margin, shrunk on thin boxes so the rounded edges never eat the box.
constexpr float kDefaultMargin = 0.04f;

bool finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vector3 absolute(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float atLeastMinimum(float value) {
    return std::max(value, kMinDimension);
}

void note(std::string& problem, const std::string& text) {
    if (!problem.empty()) {
        problem += "; ";
    }
    problem += text;
}

} // namespace

BuiltShape buildShape(const ColliderShape& shape, Vector3 lossyScale) {
    BuiltShape built;
    // The primitives are symmetric about their own centre, so mirroring does not alter their
    // dimensions and only the scale's magnitude matters here.
    Vector3 scale = absolute(lossyScale);
    if (!finite(scale)) {
        note(built.problem, "the object's scale is not finite; scale 1 is used");
        scale = Vector3::One();
    }
    Vector3 center = shape.center;
    if (!finite(center)) {
        note(built.problem, "center is not finite; zero is used");
        center = Vector3::Zero();
    }
    built.offset = Vector3::Scale(center, lossyScale);

    switch (shape.kind) {
    case ColliderShape::Kind::Box: {
        Vector3 size = shape.size;
        if (!finite(size)) {
            note(built.problem, "size is not finite; (1, 1, 1) is used");
            size = Vector3::One();
        } else if (size.x < 0 || size.y < 0 || size.z < 0) {
            // Only reported here; absolute() below makes the value positive.
            note(built.problem, "size has a negative component; its absolute value is used");
        }
        // Bullet takes half extents: size (2, 0, 4) at scale 1 gives (1, 0, 2), and the zero is
        // then raised to 0.0001.
        const Vector3 half = Vector3::Scale(absolute(size), scale) * 0.5f;
        const btVector3 halfExtents(atLeastMinimum(half.x), atLeastMinimum(half.y), atLeastMinimum(half.z));
        auto box = std::make_unique<btBoxShape>(halfExtents);
        const float thinnest = std::min({halfExtents.x(), halfExtents.y(), halfExtents.z()});
        // The margin is a fifth of the thinnest half extent, capped at the default: 0.1 gives
        // 0.02, while 0.2 and above give 0.04.
        box->setMargin(std::min(kDefaultMargin, 0.2f * thinnest));
        built.shape = std::move(box);
        break;
    }
    case ColliderShape::Kind::Sphere: {
        float radius = shape.radius;
        if (!std::isfinite(radius)) {
            note(built.problem, "radius is not finite; 0.5 is used");
            radius = 0.5f;
        } else if (radius < 0) {
            note(built.problem, "radius is negative; its absolute value is used");
        }
        // A sphere cannot stretch into an ellipsoid, so the largest axis scales it: radius 0.5 at
        // scale (1, 3, 2) becomes 1.5.
        const float largest = std::max({scale.x, scale.y, scale.z});
        built.shape = std::make_unique<btSphereShape>(atLeastMinimum(std::fabs(radius) * largest));
        break;
    }
    case ColliderShape::Kind::Capsule: {
        float radius = shape.radius;
        float height = shape.height;
        int axis = shape.direction;
        if (!std::isfinite(radius)) {
            note(built.problem, "radius is not finite; 0.5 is used");
            radius = 0.5f;
        } else if (radius < 0) {
            note(built.problem, "radius is negative; its absolute value is used");
        }
        if (!std::isfinite(height)) {
            note(built.problem, "height is not finite; 2 is used");
            height = 2.0f;
        } else if (height < 0) {
            note(built.problem, "height is negative; its absolute value is used");
        }
        // Must be settled before the scales are picked, since an unchecked 5 would fall through to
        // the Z branch of each choice below.
        if (axis < 0 || axis > 2) {
            note(built.problem, "direction " + NumberText(axis) + " is not 0, 1 or 2; 1 (Y) is used");
            axis = 1;
        }
        // Height follows the scale of the capsule's own axis, the radius the larger of the other
        // two, because the cross-section has to stay circular.
        const float along = axis == 0 ? scale.x : (axis == 1 ? scale.y : scale.z);
        const float across = axis == 0
                                 ? std::max(scale.y, scale.z)
                                 : (axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y));
        // Raised to the minimum before the caps are subtracted, so both results agree. Radius 0.5
        // and height 2, scaled 2 across and 3 along, give r = 1 and a cylinder of 6 - 2 = 4;
        // scaled 1 along, the cylinder is 0.
        const float r = atLeastMinimum(std::fabs(radius) * across);
        // Bullet measures the cylinder between the cap centres; a capsule shorter than its caps is a sphere.
        const float cylinder = std::max(0.0f, std::fabs(height) * along - 2.0f * r);
        // Bullet has a separate class for each capsule axis; the plain btCapsuleShape is the Y
        // one.
        if (axis == 0) {
            built.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        } else if (axis == 1) {
            built.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        } else {
            built.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        }
        break;
    }
    }
    return built;
}

} // namespace orbit::physics_detail
