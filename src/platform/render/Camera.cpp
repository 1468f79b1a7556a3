/*
 * Converts points between world space, screen pixels and OpenGL clip space for a perspective
 * camera, and finds the cameras in use. The point, ray and matrix code share the same half-height
 * and clip-plane helpers, which correct unusable field values at the moment of use and leave the
 * fields as they were set. Cameras enter the engine's registry in OnEnable and leave it in
 * OnDisable; the static lookups read that list, or search the scene when the engine has no
 * registry.
 */
#include "platform/render/Camera.h"

#include "platform/render/CameraRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace orbit {
namespace {

// A zero height gives infinity or NaN and a zero width gives 0; these all fall back to 1, so 1920
// x 0 counts as square.
float aspectOf(Vector2 screenSize) {
    const float aspect = screenSize.x / screenSize.y;
    return aspect > 0.0f && std::isfinite(aspect) ? aspect : 1.0f;
}

/// Screen sizes below one pixel would divide by zero; they count as one pixel.
Vector2 usableScreen(Vector2 screenSize) {
    // A NaN size fails the comparison as well and becomes one pixel.
    return {screenSize.x >= 1.0f ? screenSize.x : 1.0f, screenSize.y >= 1.0f ? screenSize.y : 1.0f};
}

} // namespace

Camera* Camera::main(Scene& scene) {
    if (const CameraRegistry* registry = CameraRegistry::of(scene.engine())) {
        // Registered cameras are already enabled, so only the main-camera test is needed. The
        // first match in enabling order wins; depth plays no part.
        for (Camera* camera : registry->cameras()) {
            if (camera->isMainCamera()) {
                return camera;
            }
        }
        // A registry without a match is a final answer; the scene search below serves only engines
        // that have no registry.
        return nullptr;
    }
    for (Camera* camera : scene.findObjectsOfType<Camera>()) {
        if (camera->isActiveAndEnabled() && camera->isMainCamera()) {
            return camera;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras(Engine& engine) {
    std::vector<Camera*> cameras;
    if (const CameraRegistry* registry = CameraRegistry::of(engine)) {
        // A copy, so that sorting by depth leaves the registry's enabling order intact for main().
        cameras = registry->cameras();
    } else {
        for (Camera* camera : engine.scene().findObjectsOfType<Camera>()) {
            if (camera->isActiveAndEnabled()) {
                cameras.push_back(camera);
            }
        }
    }
    // Stable, so equal depths keep the order they were gathered in: A, B, C with depths 1, 0, 0
    // come out as B, C, A.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

bool Camera::isMainCamera() const {
    return isMain || gameObject().compareTag("MainCamera");
}

float Camera::halfHeightAtUnitDistance() const {
    // NaN is tested first because std::clamp would pass it through. The limits keep the tangent
    // finite and above zero, as callers divide by it; 60 degrees gives tan(30) = about 0.577.
    const float fov = std::isnan(fieldOfView) ? 60.0f : std::clamp(fieldOfView, 0.01f, 179.0f);
    return std::tan(fov * 0.5f * Mathf::Deg2Rad);
}

std::pair<float, float> Camera::clipPlanes() const {
    // Zero, negative or NaN near planes become 0.01. A far plane that is not beyond the near one
    // is moved just past it, because projectionMatrix divides by their difference: near 0.3 and
    // far 0.1 give 0.3 and 0.31.
    const float nearPlane = nearClip > 0.0f ? nearClip : 0.01f;
    const float farPlane = farClip > nearPlane ? farClip : nearPlane + 0.01f;
    return {nearPlane, farPlane};
}

Vector3 Camera::worldToScreenPoint(Vector3 worldPoint, Vector2 screenSize) const {
    const Vector2 screen = usableScreen(screenSize);
    const Transform& t = transform();
    // Undoes the camera's translation, then its rotation; the object's scale is left out.
    const Vector3 view = Quaternion::Inverse(t.rotation()) * (worldPoint - t.position());
    const float halfHeight = halfHeightAtUnitDistance();
    const float halfWidth = halfHeight * aspectOf(screen);
    const float depthAlong = view.z;
    // Points on the camera plane have no image; they map as if a hair in front so the result stays finite.
    const float divisor = std::abs(depthAlong) > 1e-6f ? depthAlong : 1e-6f;
    // Scales the image so that its edges lie at -1 and +1. With a 60 degree view on a 200 x 100
    // screen, the view point (0, 2.887, 5) gives ndcY = 1 and lands at pixel (100, 100).
    const float ndcX = view.x / (divisor * halfWidth);
    const float ndcY = view.y / (divisor * halfHeight);
    return {(ndcX + 1.0f) * 0.5f * screen.x, (ndcY + 1.0f) * 0.5f * screen.y, depthAlong};
}

Vector3 Camera::screenToWorldPoint(Vector3 screenPoint, Vector2 screenSize) const {
    const Vector2 screen = usableScreen(screenSize);
    const float halfHeight = halfHeightAtUnitDistance();
    const float halfWidth = halfHeight * aspectOf(screen);
    const float ndcX = screenPoint.x / screen.x * 2.0f - 1.0f;
    const float ndcY = screenPoint.y / screen.y * 2.0f - 1.0f;
    // Reverses worldToScreenPoint. The z is depth along the forward axis, not distance along the
    // pixel's ray, so x and y grow with it; a z of 0 gives the camera's own position for every
    // pixel.
    const Vector3 view{ndcX * halfWidth * screenPoint.z, ndcY * halfHeight * screenPoint.z, screenPoint.z};
    return transform().position() + transform().rotation() * view;
}

Ray Camera::screenPointToRay(Vector2 pixel, Vector2 screenSize) const {
    const Vector2 screen = usableScreen(screenSize);
    const float halfHeight = halfHeightAtUnitDistance();
    const float halfWidth = halfHeight * aspectOf(screen);
    const Vector3 along{(pixel.x / screen.x * 2.0f - 1.0f) * halfWidth,
                        (pixel.y / screen.y * 2.0f - 1.0f) * halfHeight, 1.0f};
    const Quaternion rotation = transform().rotation();
    // The unnormalised vector has a z of 1, so multiplying by the near distance puts the origin on
    // the near plane even for pixels off the centre. Normalising first would place those origins
    // short of the plane.
    return {transform().position() + rotation * (along * clipPlanes().first),
            (rotation * along).normalized()};
}

Camera::Matrix4 Camera::viewMatrix() const {
    const Quaternion inverse = Quaternion::Inverse(transform().rotation());
    const Vector3 right = inverse * Vector3::Right();
    const Vector3 up = inverse * Vector3::Up();
    const Vector3 forward = inverse * Vector3::Forward();
    // The position is rotated too, because the matrix applies the rotation before the translation.
    // An unrotated camera at (0, 0, -10) gets (0, 0, 10), which puts the world origin 10 m ahead.
    const Vector3 translation = -(inverse * transform().position());
    // Columns are the images of the world axes in view space, then the translation.
    return {right.x,   right.y,   right.z,   0.0f, up.x,          up.y,          up.z,          0.0f,
            forward.x, forward.y, forward.z, 0.0f, translation.x, translation.y, translation.z, 1.0f};
}

Camera::Matrix4 Camera::projectionMatrix(float aspect) const {
    const float usableAspect = aspect > 0.0f && std::isfinite(aspect) ? aspect : 1.0f;
    const float focal = 1.0f / halfHeightAtUnitDistance();
    const auto [nearPlane, farPlane] = clipPlanes();
    Matrix4 m{};
    m[0] = focal / usableAspect;
    m[5] = focal;
    // Together with m[14] this maps near to -1 and far to +1 after the division by w. Near 1 and
    // far 3 give 2 and -3: z = 1 becomes (2 - 3) / 1 = -1, and z = 3 becomes (6 - 3) / 3 = 1.
    m[10] = (farPlane + nearPlane) / (farPlane - nearPlane);
    m[11] = 1.0f; // clip w = view z: the camera looks down +Z
    m[14] = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    return m;
}

Camera::Matrix4 Camera::projectionMatrix(Vector2 screenSize) const {
    return projectionMatrix(aspectOf(screenSize));
}

void Camera::OnEnable() {
    if (CameraRegistry* registry = CameraRegistry::of(engine())) {
        registry->add(*this);
    }
}

void Camera::OnDisable() {
    // The registry holds plain pointers, so a camera has to leave the list before it is destroyed.
    if (CameraRegistry* registry = CameraRegistry::of(engine())) {
        registry->remove(*this);
    }
}

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("clearColor", &Camera::clearColor)
        .field("isMain", &Camera::isMain)
        .field("depth", &Camera::depth);
}

ORBIT_REGISTER_COMPONENT(Camera);

} // namespace orbit
