#pragma once
/// A scene object: a name, a transform, an active flag, a tag, a physics layer
/// and the components attached to it. Objects are created and owned by their
/// Scene; everything else holds Ref<GameObject>. An object is either in the
/// scene (it gets lifecycle calls when active) or dormant (a template, or part
/// of a scene still being loaded), in which case it gets none.

#include "platform/EntityId.h"
#include "platform/Ref.h"
#include "platform/scene/ComponentClass.h"
#include "platform/scene/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace orbit {

class Behaviour;
class Engine;
class Scene;
struct ComponentType;

class GameObject {
public:
    GameObject(Scene& scene, EntityId id, std::string name, bool dormant);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    /// Path of names from the scene root, e.g. "Canvas/StartButton".
    std::string path() const;

    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    /// Physics layer number, 0..31.
    int layer() const { return layer_; }
    void setLayer(int layer);

    /// The object's own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active, and in the scene (not dormant, not removed).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides the object; components below it get OnEnable/OnDisable (and Awake on first activation).
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const;
    EntityId id() const { return id_; }
    /// A weak handle to this object.
    Ref<GameObject> ref();
    /// A template or an object of a scene still being built: gets no lifecycle calls.
    bool dormant() const { return dormant_; }
    /// Removal has been requested or done; the object still answers until the end of the frame.
    bool removalPending() const { return removalPending_; }
    /// Removal has been carried out: the object is out of the scene and its handles read empty.
    bool removed() const { return removed_; }
    /// Whether this root object (and its subtree) is kept across scene loads.
    bool survivesSceneLoad() const { return survivesSceneLoad_; }
    /// Keeps the object across scene loads; only root objects can survive (a child is moved to the root).
    void markSurviveSceneLoad();

    /// Adds a component of a compiled-in type; it is awakened at once when the object is active.
    template <typename T, typename... Args> T& addComponent(Args&&... args);
    /// Adds a component by its registered type (used by the scene loader).
    Behaviour& addComponent(const ComponentType& type);
    /// The first component that is a T, or nullptr.
    template <typename T> T* getComponent() const;
    /// All components that are a T, in order.
    template <typename T> std::vector<T*> getComponents() const;
    /// The first T on this object or any descendant (inactive ones only when asked), depth first.
    template <typename T> T* getComponentInChildren(bool includeInactive = false) const;
    /// The first T on this object or an ancestor.
    template <typename T> T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

private:
    friend class ComponentIndex;
    friend class Scene;
    friend class Transform;

    Behaviour& attach(std::unique_ptr<Behaviour> component, const ComponentClass& componentClass,
                      const ComponentType* type);
    /// Recomputes activeInHierarchy for this subtree and runs the lifecycle calls it implies.
    void refreshActiveInHierarchy();
    /// The same for several subtrees at once: all flags, then all Awakes, then all OnEnable/OnDisable.
    static void refreshActiveInHierarchy(const std::vector<GameObject*>& roots);
    static void refreshActiveOf(GameObject* const* roots, std::size_t count);
    void setActiveInHierarchyCached(bool value);

    Scene* scene_;
    EntityId id_;
    std::uint64_t creationOrder_ = 0; ///< place among the objects created in this scene
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool dormant_;
    bool removalPending_ = false;
    bool removed_ = false;
    bool survivesSceneLoad_ = false;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Behaviour>> components_;
};

} // namespace orbit

#include "platform/scene/Behaviour.h"

namespace orbit {

template <typename T, typename... Args> T& GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>, "components derive from Behaviour");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    component->phases_ = Behaviour::phasesOf<T>();
    T& added = *component;
    attach(std::move(component), ComponentClass::of<T>(), nullptr);
    return added;
}

template <typename T> T* GameObject::getComponent() const {
    for (const auto& component : components_) {
        if (!component->removed()) {
            if (T* found = component->template as<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

template <typename T> std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
        if (!component->removed()) {
            if (T* match = component->template as<T>()) {
                found.push_back(match);
            }
        }
    }
    return found;
}

template <typename T> T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !dormant_) {
        return nullptr;
    }
    if (T* own = getComponent<T>()) {
        return own;
    }
    for (int i = 0; i < transform_.childCount(); ++i) {
        if (T* found = transform_.child(i).gameObject().getComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <typename T> T* GameObject::getComponentInParent() const {
    for (const Transform* current = &transform_; current != nullptr; current = current->parent()) {
        if (T* found = current->gameObject().getComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

} // namespace orbit
