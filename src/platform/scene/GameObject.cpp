/*
 * Builds a scene object's path, attaches its components and keeps the cached active flag of whole
 * subtrees up to date. A change of the active flag runs from setActive through
 * refreshActiveInHierarchy to refreshActiveOf, which collects the objects whose cached flag is out
 * of date, flips them and then runs their components' lifecycle steps. Both ways of adding a
 * component end in attach. The scene supplies the id registry, the attach counter, the component
 * index and a reusable list.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Scene.h"

namespace orbit {

GameObject::GameObject(Scene& scene, EntityId id, std::string name, bool dormant)
    : scene_(&scene), id_(id), name_(std::move(name)), dormant_(dormant) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const {
    return scene_->engine();
}

Ref<GameObject> GameObject::ref() {
    return Ref<GameObject>(&scene_->registry(), id_, this);
}

std::string GameObject::path() const {
    // Built from the leaf up, each ancestor put in front: "StartButton", then
    // "Canvas/StartButton". Siblings may share a name, so a path need not be unique.
    std::string result = name_;
    for (const Transform* parent = transform_.parent(); parent != nullptr; parent = parent->parent()) {
        result = parent->gameObject().name() + "/" + result;
    }
    return result;
}

void GameObject::setLayer(int layer) {
    // A number outside 0..31 falls back to layer 0 instead of being clamped: 32 gives 0, not 31.
    layer_ = layer >= 0 && layer < 32 ? layer : 0;
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_) {
        return;
    }
    // Under an inactive parent only this flag changes; the cached one stays false, so no callbacks
    // run.
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

void GameObject::markSurviveSceneLoad() {
    if (transform_.parent() != nullptr) {
        transform_.setParent(nullptr);
    }
    survivesSceneLoad_ = true;
}

Behaviour& GameObject::addComponent(const ComponentType& type) {
    return attach(type.create(), *type.componentClass, &type);
}

Behaviour& GameObject::attach(std::unique_ptr<Behaviour> component, const ComponentClass& componentClass,
                              const ComponentType* type) {
    component->owner_ = this;
    component->class_ = &componentClass;
    component->id_ = scene_->registry().create();
    if (type != nullptr) {
        component->type_ = type;
        component->phases_ = type->phases;
    } else {
        component->type_ = ComponentTypes::find(componentClass.type());
    }
    component->attachOrder_ = scene_->nextAttachOrder_++;
    // Taken before the move below; the component itself stays put when the vector of pointers
    // grows.
    Behaviour& added = *component;
    components_.push_back(std::move(component));
    if (!dormant_) {
        scene_->index_.add(added);
    }
    // A component added to a live object is awakened and enabled at once.
    added.refreshLifecycle();
    return added;
}

void GameObject::setActiveInHierarchyCached(bool value) {
    activeInHierarchy_ = value;
}

namespace {

void collectChanged(GameObject& object, bool parentActive, std::vector<GameObject*>& changed) {
    const bool now = parentActive && object.activeSelf() && !object.dormant() && !object.removed();
    if (now != object.activeInHierarchy()) {
        changed.push_back(&object);
    }
    // Goes down even when this object is unchanged, as a descendant may be out of date by itself.
    // Showing A with an inactive child B and an active child C collects A and C.
    for (int i = 0; i < object.transform().childCount(); ++i) {
        collectChanged(object.transform().child(i).gameObject(), now, changed);
    }
}

} // namespace

void GameObject::refreshActiveInHierarchy() {
    GameObject* self = this;
    refreshActiveOf(&self, 1);
}

void GameObject::refreshActiveInHierarchy(const std::vector<GameObject*>& roots) {
    refreshActiveOf(roots.data(), roots.size());
}

// The subtrees must not overlap: an object collected twice would be flipped twice, back to its old
// value.
void GameObject::refreshActiveOf(GameObject* const* roots, std::size_t count) {
    if (count == 0) {
        return;
    }
    // The scene's room for the list is borrowed, so showing and hiding allocates nothing; a call made from
    // one of the callbacks below finds it taken and makes a list of its own.
    Scene& scene = *roots[0]->scene_;
    std::vector<GameObject*> changed = std::move(scene.activeChanges_);
    changed.clear();
    for (std::size_t r = 0; r < count; ++r) {
        GameObject* root = roots[r];
        const Transform* parent = root->transform_.parent();
        const bool parentActive = parent == nullptr || parent->gameObject().activeInHierarchy();
        collectChanged(*root, parentActive, changed);
    }
    // Flip every flag of the subtree first, so callbacks see a consistent hierarchy; then all Awakes, then
    // all OnEnable/OnDisable, each exactly once.
    for (GameObject* object : changed) {
        object->setActiveInHierarchyCached(!object->activeInHierarchy_);
    }
    for (GameObject* object : changed) {
        // Indexed, with the size read each time, because a callback may add components and
        // reallocate the vector.
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            object->components_[i]->awakenIfDue();
        }
    }
    for (GameObject* object : changed) {
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            object->components_[i]->syncEnabled();
        }
    }
    scene.activeChanges_ = std::move(changed);
}

} // namespace orbit
