/*
 * Turns rectangles into triangles appended to the caller's vertex list. appendImage() sorts out
 * the empty, full and horizontal cases itself and leaves the rest to a radial fan. Corner and edge
 * vertices alike go through at(), which derives texture coordinates from the position within the
 * full rectangle, so a partial shape shows the matching part of the picture.
 */
#include "app/client/UiGeometry.h"

#include "platform/Mathf.h"

#include <algorithm>
#include <cmath>

namespace orbit::client {
namespace {

/// A vertex at a point of the rectangle, with the picture's coordinates there (v = 0 at the top).
TexturedVertex at(const Rect& rect, float x, float y, Color color) {
    // A side of zero length would divide by zero, so its coordinate becomes 0.
    const float u = rect.width != 0.0f ? (x - rect.x) / rect.width : 0.0f;
    const float v = rect.height != 0.0f ? 1.0f - (y - rect.y) / rect.height : 0.0f;
    return {x, y, 0.0f, u, v, color};
}

/// Where the ray from the centre at `angle` (radians clockwise from straight up) leaves the rectangle.
std::pair<float, float> edgePoint(const Rect& rect, float angle) {
    const float dx = std::sin(angle);
    const float dy = std::cos(angle);
    const float halfW = rect.width * 0.5f;
    const float halfH = rect.height * 0.5f;
    // The nearer side ends the ray. In a 200 x 100 rectangle at 45 degrees, tx is about 141 and ty
    // about 71, so the ray leaves through the top, 50 right of and 50 above the centre. An axis
    // the ray barely moves along gets a huge distance and loses the min.
    const float tx = std::abs(dx) > 1e-6f ? halfW / std::abs(dx) : 1e30f;
    const float ty = std::abs(dy) > 1e-6f ? halfH / std::abs(dy) : 1e30f;
    const float t = std::min(tx, ty);
    const Vector2 c = rect.center();
    return {c.x + dx * t, c.y + dy * t};
}

void appendRadial(std::vector<TexturedVertex>& out, const Rect& rect, float amount, Color color) {
    const float sweep = amount * 2.0f * Mathf::PI;
    // The slice's outline turns only at the rectangle's corners, so corners inside the sweep and its two
    // ends are all the fan needs.
    const float corner = std::atan2(rect.width, rect.height);
    std::vector<float> angles{0.0f};
    // The corners are listed in clockwise order, which keeps the angles sorted. Half of a square
    // sweeps 180 degrees and passes the corners at 45 and 135, giving the angles 0, 45, 135, 180
    // and three triangles.
    for (const float a : {corner, Mathf::PI - corner, Mathf::PI + corner, 2.0f * Mathf::PI - corner}) {
        if (a > 0.0f && a < sweep) {
            angles.push_back(a);
        }
    }
    angles.push_back(sweep);
    const Vector2 c = rect.center();
    const TexturedVertex centre = at(rect, c.x, c.y, color);
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        const auto [x0, y0] = edgePoint(rect, angles[i]);
        const auto [x1, y1] = edgePoint(rect, angles[i + 1]);
        out.push_back(centre);
        out.push_back(at(rect, x0, y0, color));
        out.push_back(at(rect, x1, y1, color));
    }
}

} // namespace

void appendQuad(std::vector<TexturedVertex>& out, const Rect& rect, Color color) {
    const TexturedVertex bl = at(rect, rect.x, rect.y, color);
    const TexturedVertex br = at(rect, rect.xMax(), rect.y, color);
    const TexturedVertex tl = at(rect, rect.x, rect.yMax(), color);
    const TexturedVertex tr = at(rect, rect.xMax(), rect.yMax(), color);
    out.insert(out.end(), {bl, br, tr, bl, tr, tl});
}

void appendImage(std::vector<TexturedVertex>& out, const Rect& rect, FillMethod method, float amount,
                 Color color) {
    if (rect.width <= 0.0f || rect.height <= 0.0f) {
        return;
    }
    // A NaN amount counts as 0, so a filled image draws nothing; FillMethod::None ignores the
    // amount.
    const float shown = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
    if (method == FillMethod::None || shown >= 1.0f) {
        appendQuad(out, rect, color);
        return;
    }
    if (shown <= 0.0f) {
        return;
    }
    if (method == FillMethod::Horizontal) {
        // A 200 wide rectangle at 0.25 ends 50 from its left side, where at() gives u = 0.25.
        const float right = rect.x + rect.width * shown;
        const TexturedVertex bl = at(rect, rect.x, rect.y, color);
        const TexturedVertex br = at(rect, right, rect.y, color);
        const TexturedVertex tl = at(rect, rect.x, rect.yMax(), color);
        const TexturedVertex tr = at(rect, right, rect.yMax(), color);
        out.insert(out.end(), {bl, br, tr, bl, tr, tl});
        return;
    }
    appendRadial(out, rect, shown, color);
}

} // namespace orbit::client
