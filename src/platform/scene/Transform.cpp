/*
 * Turns a transform's local position, rotation and scale into world terms and back, and moves it
 * about its tree. Points are converted by recursion along parent_, and the world setters store
 * local values, then call noteChanged. lookAt, translate and rotateAround build on those setters,
 * while rotateInPlace writes the same steps out for shallow trees. The last part keeps a linked
 * list of watchers per transform and a count of the watchers at or below it, which lets
 * markSubtreeMoved queue watched transforms in the scene's movedTransforms_ without visiting
 * unwatched branches.
 */
#include "platform/scene/Transform.h"

#include "platform/Assert.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace orbit {
namespace {

// An axis with zero scale yields 0 instead of infinity or NaN: (6, 5, 4) by (2, 0, 4) gives (3, 0,
// 1).
Vector3 divideSafely(Vector3 v, Vector3 scale) {
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {div(v.x, scale.x), div(v.y, scale.y), div(v.z, scale.z)};
}

} // namespace

// Needs a parent: parent_ is dereferenced unchecked.
Quaternion Transform::rotationUnderParent() const {
    return parent_->rotation() * localRotation_;
}

Vector3 Transform::lossyScaleUnderParent() const {
    return Vector3::Scale(parent_->lossyScale(), localScale_);
}

void Transform::setPosition(Vector3 worldPosition) {
    // On an axis where the parent's scale is zero, the local coordinate becomes 0, whatever was
    // asked for.
    localPosition_ = parent_ != nullptr ? parent_->inverseTransformPoint(worldPosition) : worldPosition;
    noteChanged();
}

void Transform::setRotation(Quaternion worldRotation) {
    const Quaternion local =
        parent_ != nullptr ? Quaternion::Inverse(parent_->rotation()) * worldRotation : worldRotation;
    // Normalized so that rounding errors don't build up over repeated turns.
    localRotation_ = local.normalized();
    noteChanged();
}

void Transform::lookAt(Vector3 worldPoint, Vector3 worldUp) {
    const Vector3 direction = worldPoint - position();
    // Compares the squared length, so a target nearer than about 1e-6 units gives no usable
    // direction and the rotation stays as it is.
    if (direction.sqrMagnitude() < 1e-12f) {
        return;
    }
    setRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::rotate(Vector3 eulerDegrees, Space space) {
    const Quaternion turn = Quaternion::Euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        setLocalRotation(localRotation_ * turn);
    } else {
        setRotation(turn * rotation());
    }
}

void Transform::rotate(Vector3 axis, float degrees, Space space) {
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    } else {
        setRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
    }
}

void Transform::rotateAround(Vector3 worldPoint, Vector3 worldAxis, float degrees) {
    rotateAround(worldPoint, Quaternion::AngleAxis(degrees, worldAxis));
}

void Transform::rotateAround(Vector3 worldPoint, Quaternion worldTurn) {
    // The offset from the pivot is turned, then added back: a half turn about Y around (1, 0, 0)
    // takes (3, 0, 0) to (-1, 0, 0).
    setPosition(worldPoint + worldTurn * (position() - worldPoint));
    setRotation(worldTurn * rotation());
}

void Transform::rotateInPlace(Quaternion worldTurn) {
    if (parent_ != nullptr && parent_->parent_ != nullptr) {
        rotateAround(position(), worldTurn);
        return;
    }
    // The steps of rotateAround(position(), worldTurn) with a root parent (or none) written out, so
    // every rounding is the one the general path makes: position() is the parent's transformPoint,
    // setPosition its inverseTransformPoint, and the parent's world rotation is its local one.
    if (parent_ == nullptr) {
        const Vector3 point = localPosition_;
        localPosition_ = point + worldTurn * (localPosition_ - point);
        localRotation_ = (worldTurn * localRotation_).normalized();
    } else {
        const Transform& p = *parent_;
        const Vector3 world =
            p.localPosition_ + p.localRotation_ * Vector3::Scale(p.localScale_, localPosition_);
        const Vector3 point = world;
        // world - point is zero, yet the trip to world space and back can still change the last
        // bits of localPosition_, so dropping these terms would break the match with the general
        // path.
        const Vector3 moved = point + worldTurn * (world - point);
        const Quaternion undoParent = Quaternion::Inverse(p.localRotation_);
        localPosition_ = divideSafely(undoParent * (moved - p.localPosition_), p.localScale_);
        localRotation_ = (undoParent * (worldTurn * (p.localRotation_ * localRotation_))).normalized();
    }
    noteChanged();
}

void Transform::translate(Vector3 offset, Space space) {
    setPosition(position() + (space == Space::Self ? transformDirection(offset) : offset));
}

Vector3 Transform::transformPoint(Vector3 localPoint) const {
    // Scale, then rotation, then translation: with position (10, 0, 0), scale 2 and no rotation,
    // (1, 0, 0) becomes (12, 0, 0) in the parent's space.
    const Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, localPoint);
    return parent_ != nullptr ? parent_->transformPoint(inParent) : inParent;
}

Vector3 Transform::inverseTransformPoint(Vector3 worldPoint) const {
    // The ancestors are undone first, from the root down, and this transform's own step last, in
    // the reverse order of transformPoint.
    const Vector3 inParent = parent_ != nullptr ? parent_->inverseTransformPoint(worldPoint) : worldPoint;
    return divideSafely(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

bool Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) {
        return true;
    }
    // isChildOf also counts the transform itself, so this refuses both self-parenting and cycles.
    // Dormant and live objects can't be mixed in one tree either.
    if (newParent != nullptr &&
        (newParent->isChildOf(*this) || newParent->owner_->dormant() != owner_->dormant())) {
        return false;
    }
    // Taken before reparent, since afterwards these calls would answer for the new parent. Without
    // worldPositionStays the local values are kept and the world pose follows the new parent.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();

    owner_->scene().reparent(*owner_, newParent);

    if (worldPositionStays) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        // Divided per axis: a world scale of 6 under a parent of scale 2 becomes a local 3.
        localScale_ = newParent != nullptr ? divideSafely(worldScale, newParent->lossyScale()) : worldScale;
    }
    // A new parent changes the world pose (or the scale chain) and what the physics world built from it.
    noteChanged();
    owner_->refreshActiveInHierarchy();
    return true;
}

Transform& Transform::root() {
    Transform* current = this;
    while (current->parent_ != nullptr) {
        current = current->parent_;
    }
    return *current;
}

Transform& Transform::child(int index) const {
    ORBIT_ASSERT(index >= 0 && index < childCount(), "child index out of range");
    return *children_[static_cast<std::size_t>(index)];
}

int Transform::siblingIndex() const {
    // Roots have no parent list, so their order comes from the scene's list of roots.
    const std::vector<Transform*>& siblings =
        parent_ != nullptr ? parent_->children_ : owner_->scene().rootTransforms();
    const auto found = std::find(siblings.begin(), siblings.end(), this);
    return found == siblings.end() ? -1 : static_cast<int>(found - siblings.begin());
}

// Walks child names separated by slashes and returns nullptr when a step has no match. An empty
// path gives this transform, and a trailing slash is ignored. Among children of the same name the
// first is taken, with no return to try the others.
Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const auto found = std::find_if(current->children_.begin(), current->children_.end(),
                                        [&](const Transform* c) { return c->owner_->name() == name; });
        if (found == current->children_.end()) {
            return nullptr;
        }
        current = *found;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* current = this; current != nullptr; current = current->parent_) {
        if (current == &other) {
            return true;
        }
    }
    return false;
}

} // namespace orbit

namespace orbit {

void Transform::markSubtreeMoved() {
    // moved_ is set while the transform is in movedTransforms_, so several moves queue it once.
    if (firstWatcher_ != nullptr && !moved_) {
        moved_ = true;
        owner_->scene().movedTransforms_.push_back(this);
    }
    for (Transform* child : children_) {
        // The count includes the child's own watchers, so zero means the whole branch can be
        // skipped.
        if (child->watchedBelow_ != 0) {
            child->markSubtreeMoved();
        }
    }
}

// Runs from this node to the root: a parent with 3 watchers of its own and a child with 1 holds 4.
void Transform::countWatchedUp(int delta) {
    for (Transform* node = this; node != nullptr; node = node->parent_) {
        node->watchedBelow_ = static_cast<std::uint32_t>(static_cast<int>(node->watchedBelow_) + delta);
    }
}

// Appends at the end, so watchers stay in the order they were added. The link lives in the watcher
// itself, so it must not be on another list already.
void Transform::watch(TransformWatcher& watcher) {
    TransformWatcher** end = &firstWatcher_;
    while (*end != nullptr) {
        end = &(*end)->nextWatcher;
    }
    *end = &watcher;
    watcher.nextWatcher = nullptr;
    countWatchedUp(1);
}

void Transform::unwatch(TransformWatcher& watcher) {
    TransformWatcher** link = &firstWatcher_;
    while (*link != nullptr && *link != &watcher) {
        link = &(*link)->nextWatcher;
    }
    // An unknown watcher leaves the counts untouched.
    if (*link == nullptr) {
        return;
    }
    *link = watcher.nextWatcher;
    watcher.nextWatcher = nullptr;
    countWatchedUp(-1);
    // With its last watcher gone, the transform leaves the queue too, keeping moved_ and
    // movedTransforms_ in step.
    if (firstWatcher_ == nullptr && moved_) {
        moved_ = false;
        std::erase(owner_->scene().movedTransforms_, this);
    }
}

} // namespace orbit
