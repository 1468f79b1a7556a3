#pragma once
/// The pose of a scene object and its place in the hierarchy. Each object
/// owns exactly one Transform; parent and children are other objects'
/// transforms. Local values are stored; world values are derived through the
/// parent chain on demand.

#include "platform/Quaternion.h"
#include "platform/Vector3.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace orbit {

class GameObject;

/// Which frame a direction or rotation is given in.
enum class Space { Self, World };

/// A record that follows a transform's moves (the physics world's record of a collider on it). The
/// transform lists its watchers in the order they began watching, so whoever handles the scene's moved
/// transforms reaches what each one moves without searching the object's components.
struct TransformWatcher {
    TransformWatcher* nextWatcher = nullptr; ///< the next watcher of the same transform
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    /// World position in metres.
    Vector3 position() const {
        return parent_ != nullptr ? parent_->transformPoint(localPosition_) : localPosition_;
    }
    void setPosition(Vector3 worldPosition);
    /// World rotation.
    Quaternion rotation() const { return parent_ != nullptr ? rotationUnderParent() : localRotation_; }
    void setRotation(Quaternion worldRotation);
    /// World rotation as Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::Euler(degrees)); }

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 position) {
        localPosition_ = position;
        noteChanged();
    }
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion rotation) {
        localRotation_ = rotation.normalized();
        noteChanged();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 degrees) {
        localRotation_ = Quaternion::Euler(degrees);
        noteChanged();
    }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 scale) {
        localScale_ = scale;
        noteChanged();
    }
    /// Product of the scales down the parent chain (ignores skew from rotated parents).
    Vector3 lossyScale() const { return parent_ != nullptr ? lossyScaleUnderParent() : localScale_; }

    /// The object's +Z, +Y and +X axes in world space (unit length).
    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }

    /// Turns the object so its forward axis points at a world point, its up axis as close to `worldUp` as
    /// possible. Does nothing when the point is the object's own position.
    void lookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::Up());
    /// Rotates by Euler angles (degrees) in the object's own frame or in world space.
    void rotate(Vector3 eulerDegrees, Space space = Space::Self);
    /// Rotates by an angle (degrees) about an axis given in the object's own frame or in world space.
    void rotate(Vector3 axis, float degrees, Space space = Space::Self);
    /// Rotates position and orientation about the world axis through a world point by `degrees`.
    void rotateAround(Vector3 worldPoint, Vector3 worldAxis, float degrees);
    /// Rotates position and orientation about a world point by a turn given in world space.
    void rotateAround(Vector3 worldPoint, Quaternion worldTurn);
    /// Turns the object about its own world position by a turn given in world space: bit for bit what
    /// rotateAround(position(), worldTurn) leaves, the position's round trip through the parent included,
    /// but with the parent's pose read once rather than walked five times (a pickup spins every frame).
    void rotateInPlace(Quaternion worldTurn);
    /// Moves by a vector given in the object's own frame (rotation only) or in world space.
    void translate(Vector3 offset, Space space = Space::Self);

    /// Local point to world point, through position, rotation and scale of the whole chain.
    Vector3 transformPoint(Vector3 localPoint) const;
    Vector3 inverseTransformPoint(Vector3 worldPoint) const;
    /// Local direction to world direction (rotation only).
    Vector3 transformDirection(Vector3 localDirection) const { return rotation() * localDirection; }
    Vector3 inverseTransformDirection(Vector3 worldDirection) const {
        return Quaternion::Inverse(rotation()) * worldDirection;
    }

    /// The parent's transform, or nullptr for a root object.
    Transform* parent() const { return parent_; }
    /// Moves the object under another (nullptr: to the scene root). With `worldPositionStays` the world
    /// pose is kept, otherwise the local values are kept. Refused (false) when it would make a cycle or
    /// mix objects of the scene with templates.
    bool setParent(Transform* newParent, bool worldPositionStays = true);
    /// The root of this object's hierarchy.
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    /// The child at an index in order; the index must be in [0, childCount()).
    Transform& child(int index) const;
    /// Index among the parent's children (or among the scene's roots).
    int siblingIndex() const;
    /// Finds a descendant by a path of names ("Panel/Button"); nullptr when missing.
    Transform* find(std::string_view path) const;
    /// True when this transform is `other` or lies below it.
    bool isChildOf(const Transform& other) const;

private:
    friend class GameObject;
    friend class PhysicsWorld;
    friend class Scene;

    // The parent chain's part of the world pose, out of line so the reads above stay small enough to
    // inline where a root transform is read every step.
    Quaternion rotationUnderParent() const;
    Vector3 lossyScaleUnderParent() const;

    /// Moves of watched transforms are collected by the scene, so the physics world looks only at those.
    /// A listed transform with no children has nothing left to mark (a spin sets position and rotation).
    void noteChanged() {
        if (watchedBelow_ != 0 && !(moved_ && children_.empty())) {
            markSubtreeMoved();
        }
    }
    void markSubtreeMoved();
    /// Lists a watcher (a collider registered with the physics world) on this transform, after those
    /// already listed; a watcher is listed on one transform at a time.
    void watch(TransformWatcher& watcher);
    /// Takes a listed watcher off; one that is not listed is ignored.
    void unwatch(TransformWatcher& watcher);
    /// The first watcher listed, or nullptr; the rest follow through nextWatcher.
    TransformWatcher* watchers() const { return firstWatcher_; }
    /// Adds `delta` to the watched count of every transform from this one up to the root.
    void countWatchedUp(int delta);

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    TransformWatcher* firstWatcher_ = nullptr; ///< watchers of this transform itself, in listing order
    std::uint32_t watchedBelow_ = 0;           ///< watchers in this subtree, this transform included
    bool moved_ = false;                       ///< listed in the scene's moved transforms
};

} // namespace orbit
