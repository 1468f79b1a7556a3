#pragma once
/// The objects of the running game: the loaded scene's objects, the objects
/// kept across loads, and the loaded scene's templates (dormant trees that are
/// copied in at run time). The scene owns every object; it runs the per-frame
/// phases over the components in a guarded way: components added during a
/// walk join at the next Start phase, removals are applied after the walks.

#include "platform/Ref.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentIndex.h"
#include "platform/scene/GameObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orbit {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }
    EntityRegistry& registry() const;

    /// Creates an empty, active object in the scene (under `parent` when given).
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    /// Copies an object or template and its subtree into the scene at a world pose. References inside the
    /// copied subtree point into the copy. The copy is awakened and enabled at once and starts next Start
    /// phase.
    GameObject& instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    /// Copies with the original's local pose.
    GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);

    /// Removes an object (and its subtree) at the end of this frame, or `delaySeconds` of game time later.
    void destroy(GameObject& object, float delaySeconds = 0.0f);
    /// Removes a component at the end of this frame.
    void destroy(Behaviour& component);
    /// Removes an object now: OnDisable and OnDestroy run, its routines end and its handles read empty.
    void destroyNow(GameObject& object);
    void destroyNow(Behaviour& component);

    /// The first component of type T on an active object in the scene (disabled components included).
    template <typename T> T* findObjectOfType() const;
    template <typename T> std::vector<T*> findObjectsOfType() const;
    /// Calls `visit(T&)` for every component findObjectsOfType would list, in the same order, without
    /// making the list: for the frame's searches. `visit` only reads; it must not change the scene.
    template <typename T, typename Visit> void forEachObjectOfType(Visit&& visit) const;
    /// An active object by path of names from the root, e.g. "Canvas/StartButton"; inactive ones included
    /// when asked.
    GameObject* findObject(std::string_view path, bool includeInactive = true) const;
    /// The first active object with a tag.
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    /// Calls `visit(GameObject&)` for every object findAllWithTag would list, in the same order, without
    /// making the list: for searches made every frame. `visit` only reads; it must not change the scene.
    template <typename Visit> void forEachWithTag(std::string_view tag, Visit&& visit) const;
    /// The loaded scene's template by name.
    GameObject* findTemplate(std::string_view name) const;
    const std::vector<Transform*>& rootTransforms() const { return roots_; }
    const std::vector<GameObject*>& templates() const { return templates_; }
    /// Every object in the scene that is not removed, in creation order (inactive ones included).
    std::vector<GameObject*> objects() const;
    std::size_t objectCount() const;
    /// Hands over the transforms watched by the physics world that moved, were rescaled or reparented by
    /// code since the last call, each once.
    void takeMovedTransforms(std::vector<Transform*>& into);

    // Frame phases, run by the engine.
    void runStarts();
    void runFixedUpdate();
    void runUpdate();
    void runLateUpdate();
    /// Applies due removals: end-of-frame ones and delayed ones whose time has come.
    void runRemovals(double now);
    void runApplicationQuit();

    // Building and replacing scenes, used by the loader and the scene manager.
    /// An object that gets no lifecycle calls until adopted (staging for loads and templates).
    GameObject& createDormant(std::string name, Transform* parent = nullptr);
    /// Copies a subtree into a new dormant subtree, redirecting references into the copy.
    GameObject& cloneDormant(const GameObject& original);
    /// Brings a dormant subtree into the scene and runs Awake then OnEnable over all of it.
    void adopt(GameObject& root, Transform* parent = nullptr);
    /// Brings dormant root subtrees into the scene together (a loaded scene): all are in place before the
    /// first Awake, and every Awake runs before the first OnEnable.
    void adopt(const std::vector<GameObject*>& roots);
    /// Keeps a dormant subtree as a template of the loaded scene.
    void addTemplate(GameObject& root);
    /// Removes a dormant subtree that was never adopted; it never got calls, so none run.
    void discardDormant(GameObject& root);
    /// Removes every object not kept across loads, and every template.
    void unloadForSceneChange();

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;

    void reparent(GameObject& object, Transform* newParent);
    /// Brings a dormant subtree into the scene's lists (its lifecycle calls follow separately).
    void wake(GameObject& root);
    void queueStart(Behaviour& component);
    void removeSubtree(GameObject& root);
    void removeComponent(Behaviour& component);
    void sweep();
    template <typename Call> void walk(std::vector<Behaviour*>& list, Call call);

    Engine& engine_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<GameObject*> templates_;
    std::vector<Behaviour*> pendingStart_;
    std::vector<Behaviour*> fixedUpdates_;
    std::vector<Behaviour*> updates_;
    std::vector<Behaviour*> lateUpdates_;
    std::vector<Ref<GameObject>> removeAtFrameEnd_;
    std::vector<Ref<Behaviour>> removeComponentsAtFrameEnd_;
    std::vector<GameObject*> activeChanges_; ///< room for what a show or hide changes, kept between them
    struct DelayedRemoval {
        double time;
        Ref<GameObject> object;
    };
    std::vector<DelayedRemoval> delayedRemovals_;
    bool sweepNeeded_ = false;
    std::uint64_t nextCreationOrder_ = 0;
    std::uint64_t nextAttachOrder_ = 0;
    /// Caches its answers, so the const finds may update it.
    mutable ComponentIndex index_;
    std::vector<Transform*> movedTransforms_;
};

template <typename T> T* Scene::findObjectOfType() const {
    Behaviour* found = ComponentIndex::first(index_.listsOf(ComponentClass::of<T>()));
    return found != nullptr ? static_cast<T*>(found) : nullptr;
}

template <typename T> std::vector<T*> Scene::findObjectsOfType() const {
    const std::vector<Behaviour*> all = ComponentIndex::all(index_.listsOf(ComponentClass::of<T>()));
    std::vector<T*> found;
    found.reserve(all.size());
    for (Behaviour* component : all) {
        found.push_back(static_cast<T*>(component));
    }
    return found;
}

template <typename Visit> void Scene::forEachWithTag(std::string_view tag, Visit&& visit) const {
    for (const auto& object : objects_) {
        if (object->activeInHierarchy() && object->compareTag(tag)) {
            visit(*object);
        }
    }
}

template <typename T, typename Visit> void Scene::forEachObjectOfType(Visit&& visit) const {
    const std::vector<const ComponentIndex::List*>& lists = index_.listsOf(ComponentClass::of<T>());
    if (lists.size() > 1) {
        // Classes derived from T: the scene order across their lists needs the merged list.
        for (T* component : findObjectsOfType<T>()) {
            visit(*component);
        }
        return;
    }
    if (lists.empty()) {
        return;
    }
    for (Behaviour* component : *lists.front()) {
        if (ComponentIndex::live(*component)) {
            visit(*static_cast<T*>(component));
        }
    }
}

} // namespace orbit
