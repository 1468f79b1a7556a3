#pragma once
/// Delivers the primary presses and releases fed to Input since the last frame, before Update, in the order
/// they were fed. Each press goes to the interface first (UiState); a press it does not take is aimed
/// through the main camera, and the first collider the pointer pick finds (any layer, triggers included,
/// out to the camera's farClip) gets OnPointerDown on its object's enabled components. The release goes to
/// the interface too and sends OnPointerUp to the pressed object wherever the pointer is then. After the
/// events, the button under the pointer is marked hovered.

#include "platform/Ref.h"
#include "platform/Vector3.h"
#include "platform/scene/EngineSystem.h"

#include <functional>
#include <vector>

namespace orbit {

class Behaviour;
class Engine;
class GameObject;
struct Vector2;

class PointerDispatcher final : public EngineSystem {
public:
    /// Finds the collider a pointer ray hits: origin and unit direction in world space, length in metres.
    /// Returns the object of the collider hit, or nullptr.
    using ColliderPicker = std::function<GameObject*(Vector3 origin, Vector3 direction, float maxDistance)>;

    explicit PointerDispatcher(Engine& engine) : engine_(engine) {}

    /// The engine's pointer dispatcher, or nullptr when it has none.
    static PointerDispatcher* of(Engine& engine);

    /// Replaces how pointer rays find colliders (tests install fakes); an empty picker restores the default,
    /// the physics world's pickCollider (every collider, triggers included).
    void setColliderPicker(ColliderPicker picker) { picker_ = std::move(picker); }
    /// The object whose collider holds the current press, or nullptr.
    GameObject* pressedObject() const;

    void pointerEvents(Engine& engine) override;

private:
    void handlePress(Vector2 pixel);
    void handleRelease(Vector2 pixel);
    void sendToObject(GameObject& object, void (Behaviour::*call)());
    GameObject* pickObject(Vector3 origin, Vector3 direction, float maxDistance) const;

    Engine& engine_;
    ColliderPicker picker_;
    Ref<GameObject> pressedObject_;
    std::vector<Ref<Behaviour>> targets_; ///< room for sendToObject's list, kept between presses
};

} // namespace orbit
