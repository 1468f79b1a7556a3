#pragma once
/// A perspective camera: the view the renderer draws and the one pointer presses are aimed through. The
/// camera looks along its object's forward axis (+Z) with +Y up; scale on its object is ignored. Screen
/// points are in pixels with the origin at the bottom-left of the screen, y up. The main camera is the first
/// enabled Camera on an active object that has `isMain` set or is tagged "MainCamera".
///
/// Matrices are 16 floats in column-major order (element [column * 4 + row]), as OpenGL takes them. The
/// view matrix maps world space to the camera's left-handed view space (x right, y up, z forward); the
/// projection maps view space to OpenGL clip space (depth -1 at nearClip, +1 at farClip, w = view z).

#include "platform/scene/Reflection.h"

#include <array>
#include <vector>

namespace orbit {

class Engine;

/// A half-line in world space.
struct Ray {
    Vector3 origin;    ///< start point, metres
    Vector3 direction; ///< unit direction

    /// The point `distance` metres along the ray.
    Vector3 getPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
public:
    using Matrix4 = std::array<float, 16>;

    float fieldOfView = 60.0f;                  ///< vertical field of view, degrees (kept within 0.01..179)
    float nearClip = 0.3f;                      ///< distance of the near plane, metres
    float farClip = 1000.0f;                    ///< distance of the far plane, metres
    Color clearColor{0.19f, 0.3f, 0.47f, 1.0f}; ///< the background the view is cleared to
    bool isMain = false;                        ///< counts as the main camera (as does the "MainCamera" tag)
    float depth = 0.0f;                         ///< cameras draw in increasing depth order

    /// The main camera of the scene's engine, or nullptr.
    static Camera* main(Scene& scene);
    /// Every enabled camera on an active object, in increasing depth (ties in the order they were enabled).
    static std::vector<Camera*> allCameras(Engine& engine);
    /// Whether this camera counts as a main camera (isMain or the "MainCamera" tag).
    bool isMainCamera() const;

    /// A world point as (pixel x, pixel y, metres in front of the camera). A point behind the camera has a
    /// negative z, and its x and y are mirrored through the screen centre.
    Vector3 worldToScreenPoint(Vector3 worldPoint, Vector2 screenSize) const;
    /// The world point at (pixel x, pixel y) that lies `screenPoint.z` metres in front of the camera.
    Vector3 screenToWorldPoint(Vector3 screenPoint, Vector2 screenSize) const;
    /// The ray from the near plane through a pixel, with a unit direction.
    Ray screenPointToRay(Vector2 pixel, Vector2 screenSize) const;

    /// World to view space.
    Matrix4 viewMatrix() const;
    /// View to clip space for a width / height aspect ratio (non-positive or NaN aspects count as 1).
    Matrix4 projectionMatrix(float aspect) const;
    /// View to clip space for a screen size in pixels.
    Matrix4 projectionMatrix(Vector2 screenSize) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Camera>& type);

private:
    /// tan(fov / 2) with the field of view kept in range.
    float halfHeightAtUnitDistance() const;
    /// Near and far planes with far kept beyond near.
    std::pair<float, float> clipPlanes() const;
};

} // namespace orbit
