/*
 * Builds and combines the renderer's matrices by value, with no state kept between calls; the
 * renderer multiplies projection by view and passes world positions through transformPoint.
 */
#include "app/client/RenderMath.h"

namespace orbit::client {

Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 out{};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a[static_cast<std::size_t>(k * 4 + row)] * b[static_cast<std::size_t>(column * 4 + k)];
            }
            out[static_cast<std::size_t>(column * 4 + row)] = sum;
        }
    }
    return out;
}

Matrix4 trsMatrix(Vector3 position, Quaternion rotation, Vector3 scale) {
    // The rotated, scaled axes become the first three columns, so scale (2, 1, 1) doubles x before
    // the turn.
    const Vector3 x = rotation * Vector3::Right() * scale.x;
    const Vector3 y = rotation * Vector3::Up() * scale.y;
    const Vector3 z = rotation * Vector3::Forward() * scale.z;
    return {x.x, x.y, x.z, 0.0f, y.x,        y.y,        y.z,        0.0f,
            z.x, z.y, z.z, 0.0f, position.x, position.y, position.z, 1.0f};
}

Vector3 transformPoint(const Matrix4& m, Vector3 p) {
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // At w = 0 the division has no result, so the undivided coordinates come back; an affine
    // matrix gives w = 1.
    const float inv = w != 0.0f ? 1.0f / w : 1.0f;
    return {x * inv, y * inv, z * inv};
}

Matrix4 pixelProjection(float width, float height) {
    // An empty size counts as one pixel, which avoids dividing by zero. At width 200, x = 50 lands
    // on 50 * 2 / 200 - 1 = -0.5.
    const float w = width > 0.0f ? width : 1.0f;
    const float h = height > 0.0f ? height : 1.0f;
    return {2.0f / w, 0.0f, 0.0f,  0.0f, 0.0f,  2.0f / h, 0.0f, 0.0f,
            0.0f,     0.0f, -1.0f, 0.0f, -1.0f, -1.0f,    0.0f, 1.0f};
}

} // namespace orbit::client
