#pragma once
/// Column-major 4x4 matrices for the renderer (element [column * 4 + row], as OpenGL takes them), in the
/// engine's left-handed space.

#include "platform/Quaternion.h"
#include "platform/Vector3.h"
#include "platform/render/Camera.h"

#include <array>

namespace orbit::client {

using Matrix4 = Camera::Matrix4;

/// a x b: applies b first.
Matrix4 multiply(const Matrix4& a, const Matrix4& b);
/// Translation, then rotation, then scale applied to a point: T * R * S.
Matrix4 trsMatrix(Vector3 position, Quaternion rotation, Vector3 scale);
/// The point m maps p to (w divided out).
Vector3 transformPoint(const Matrix4& m, Vector3 p);
/// An orthographic projection of the pixel rectangle (0,0)..(width,height) onto clip space, y up.
Matrix4 pixelProjection(float width, float height);

} // namespace orbit::client
