/*
 * Owns the game objects and drives their life from creation through the frame phases to removal.
 * Objects are built dormant; adopting them indexes their components, places them in the hierarchy
 * and refreshes their active state. Queued components get their Start in runStarts, which also
 * enters them in the lists that the update phases walk. Removal runs the farewell callbacks and
 * releases ids first, while the memory stays until sweep, because lists and running loops still
 * hold raw pointers.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Reflection.h"

#include <algorithm>
#include <unordered_map>

namespace orbit {

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() {
    // Teardown without callbacks: the engine is going away, so only free what we own.
    for (auto& object : objects_) {
        engine_.routines().stopOwnedBy(object->id());
        for (auto& component : object->components_) {
            engine_.routines().stopOwnedBy(component->id());
            component->removed_ = true;
        }
    }
    objects_.clear();
}

EntityRegistry& Scene::registry() const {
    return engine_.registry();
}

// Without a parent the new object is in no child list and not in roots_ either, so a path lookup
// cannot reach it until adopt places it.
GameObject& Scene::createDormant(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, registry().create(), std::move(name), true));
    GameObject& object = *objects_.back();
    object.creationOrder_ = nextCreationOrder_++;
    if (parent != nullptr) {
        object.transform_.parent_ = parent;
        parent->children_.push_back(&object.transform_);
    }
    return object;
}

GameObject& Scene::createObject(std::string name, Transform* parent) {
    GameObject& object = createDormant(std::move(name));
    adopt(object, parent);
    return object;
}

// Works in two passes. The first copies the tree and notes which new entity stands for each old
// id; the second redirects references and needs the finished map, since a field may point to an
// object copied later than itself.
GameObject& Scene::cloneDormant(const GameObject& original) {
    std::unordered_map<std::uint32_t, std::pair<EntityId, void*>> copies; // old id index -> new entity
    std::vector<Behaviour*> copiedComponents;

    auto copyTree = [&](auto& self, const GameObject& source, Transform* parent) -> GameObject& {
        GameObject& copy = createDormant(source.name(), parent);
        copy.tag_ = source.tag_;
        copy.layer_ = source.layer_;
        copy.activeSelf_ = source.activeSelf_;
        copy.transform_.localPosition_ = source.transform_.localPosition_;
        copy.transform_.localRotation_ = source.transform_.localRotation_;
        copy.transform_.localScale_ = source.transform_.localScale_;
        // The map stores untyped pointers: a GameObject* here and a Behaviour* for components.
        // Each must be cast back to that same type, which the second pass picks from the field's
        // kind.
        copies[source.id().index] = {copy.id(), &copy};
        for (const auto& component : source.components_) {
            const ComponentType* type = component->type();
            // An unregistered component has no factory and no field list to copy from, so it is
            // logged and left out; a removed one is left out silently.
            if (component->removed() || type == nullptr) {
                if (type == nullptr && !component->removed()) {
                    engine_.log().error("Cannot copy an unregistered component on '" + source.path() + "'");
                }
                continue;
            }
            Behaviour& added = copy.attach(type->create(), *type->componentClass, type);
            added.enabled_ = component->enabled_;
            for (const FieldInfo& field : type->fields) {
                // address wants a mutable component because it also serves writes; the source is
                // only read here.
                field.copyValue(field.address(added), field.address(const_cast<Behaviour&>(*component)));
                // The hook runs right after its own field, so fields later in the list still hold
                // the values create gave them.
                if (field.written) {
                    field.written(added);
                }
            }
            copies[component->id().index] = {added.id(), &added};
            copiedComponents.push_back(&added);
        }
        for (const Transform* child : source.transform_.children_) {
            self(self, child->gameObject(), &copy.transform_);
        }
        return copy;
    };
    GameObject& root = copyTree(copyTree, original, nullptr);

    // Point references that led into the original subtree at the matching part of the copy.
    for (Behaviour* copy : copiedComponents) {
        for (const FieldInfo& field : copy->type()->fields) {
            const bool isRef = field.kind == FieldKind::ObjectRef || field.kind == FieldKind::TransformRef ||
                               field.kind == FieldKind::ComponentRef || field.kind == FieldKind::Binding;
            if (!isRef) {
                continue;
            }
            void* address = field.address(*copy);
            const std::size_t count = field.isList ? field.listSize(address) : 1;
            for (std::size_t i = 0; i < count; ++i) {
                void* element = field.isList ? field.listAt(address, i) : address;
                RefBase& ref = field.kind == FieldKind::Binding ? static_cast<MethodBinding*>(element)->target
                                                                : *static_cast<RefBase*>(element);
                if (!ref.alive()) {
                    continue;
                }
                const auto found = copies.find(ref.id().index);
                // A miss means the reference leads outside the copied subtree, or to a component
                // that was not copied; it then keeps the target it shares with the original.
                if (found == copies.end() || !registry().alive(ref.id())) {
                    continue;
                }
                const auto [newId, target] = found->second;
                if (field.kind == FieldKind::ObjectRef) {
                    static_cast<Ref<GameObject>&>(ref) =
                        Ref<GameObject>(&registry(), newId, static_cast<GameObject*>(target));
                } else if (field.kind == FieldKind::TransformRef) {
                    // A transform is referred to by its object's id, so the map yields the
                    // GameObject and the transform is taken from that.
                    static_cast<Ref<Transform>&>(ref) =
                        Ref<Transform>(&registry(), newId, &static_cast<GameObject*>(target)->transform());
                } else if (field.kind == FieldKind::Binding) {
                    // Bindings have no typed pointer to assign through; they hold a plain component handle.
                    static_cast<MethodBinding*>(element)->target = static_cast<Behaviour*>(target)->ref();
                } else {
                    field.assignComponent(element, static_cast<Behaviour*>(target));
                }
            }
        }
    }
    return root;
}

GameObject& Scene::instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                               Transform* parent) {
    GameObject& copy = cloneDormant(original);
    if (parent != nullptr) {
        // The parent is set for a moment so that the world position and rotation are converted to
        // local values against it. The parent does not list the copy yet; adopt makes the link on
        // both sides.
        copy.transform_.parent_ = parent;
        copy.transform_.setPosition(position);
        copy.transform_.setRotation(rotation);
        copy.transform_.parent_ = nullptr;
    } else {
        // With no parent, local and world values are the same and can be stored directly.
        copy.transform_.localPosition_ = position;
        copy.transform_.localRotation_ = rotation.normalized();
    }
    adopt(copy, parent);
    return copy;
}

GameObject& Scene::instantiate(const GameObject& original, Transform* parent) {
    GameObject& copy = cloneDormant(original);
    adopt(copy, parent);
    return copy;
}

// An object that is already awake is not indexed a second time, but its children are still
// visited, as dormant ones may hang below it.
void Scene::wake(GameObject& root) {
    auto visit = [this](auto& self, GameObject& object) -> void {
        if (object.dormant_) {
            object.dormant_ = false;
            for (const auto& component : object.components_) {
                if (!component->removed_) {
                    index_.add(*component);
                }
            }
        }
        for (Transform* child : object.transform_.children_) {
            self(self, child->gameObject());
        }
    };
    visit(visit, root);
}

// Appends without looking for an existing entry, so the root must not yet be in a child list or in
// roots_. The refresh comes last because it can lead to Awake, which should find the object
// indexed and in its place.
void Scene::adopt(GameObject& root, Transform* parent) {
    wake(root);
    if (parent != nullptr) {
        root.transform_.parent_ = parent;
        parent->children_.push_back(&root.transform_);
    } else {
        roots_.push_back(&root.transform_);
    }
    root.refreshActiveInHierarchy();
}

void Scene::adopt(const std::vector<GameObject*>& roots) {
    // Every root is in place before the first Awake, so an Awake can find any object of the new scene.
    for (GameObject* root : roots) {
        wake(*root);
        roots_.push_back(&root->transform_);
    }
    GameObject::refreshActiveInHierarchy(roots);
}

// Only lists the root and does not wake it, so a template built dormant stays out of roots_ and
// objects() and is found through findTemplate.
void Scene::addTemplate(GameObject& root) {
    templates_.push_back(&root);
}

void Scene::reparent(GameObject& object, Transform* newParent) {
    Transform& transform = object.transform_;
    // The watched count moves along with the subtree: with 3 watched, the old parent is told -3
    // while parent_ still points to it, and the new parent is told +3.
    const int watched = static_cast<int>(transform.watchedBelow_);
    if (watched != 0 && transform.parent_ != nullptr) {
        transform.parent_->countWatchedUp(-watched);
    }
    std::vector<Transform*>& oldSiblings =
        transform.parent_ != nullptr ? transform.parent_->children_ : roots_;
    std::erase(oldSiblings, &transform);
    transform.parent_ = newParent;
    if (watched != 0 && newParent != nullptr) {
        newParent->countWatchedUp(watched);
    }
    if (newParent != nullptr) {
        newParent->children_.push_back(&transform);
    } else if (!object.dormant_) {
        roots_.push_back(&transform);
    }
}

void Scene::queueStart(Behaviour& component) {
    // The flag keeps a component from standing in pendingStart_ twice. runStarts clears it before
    // its own checks, so a component skipped for being disabled can be queued again.
    if (!component.startQueued_) {
        component.startQueued_ = true;
        pendingStart_.push_back(&component);
    }
}

void Scene::runStarts() {
    // Starts may create objects whose components start in this same phase.
    while (!pendingStart_.empty()) {
        std::vector<Behaviour*> batch;
        // Start may append to pendingStart_, so the loop runs over a swapped-out batch and the
        // outer loop picks up the newcomers.
        batch.swap(pendingStart_);
        for (Behaviour* component : batch) {
            component->startQueued_ = false;
            // Tested now rather than when queued, since an earlier Start in the batch may have
            // removed or disabled this component.
            if (component->removed_ || component->started_ || !component->liveEnabled_) {
                continue;
            }
            // Set before Start runs, so a component queued again from inside its own Start is not
            // started twice. It also means each component enters the phase lists once, in the
            // order of starting.
            component->started_ = true;
            if (component->phases_.fixedUpdate) {
                fixedUpdates_.push_back(component);
            }
            if (component->phases_.update) {
                updates_.push_back(component);
            }
            if (component->phases_.lateUpdate) {
                lateUpdates_.push_back(component);
            }
            component->Start();
        }
    }
}

template <typename Call> void Scene::walk(std::vector<Behaviour*>& list, Call call) {
    // Only components started before the walk take part; new ones wait for the next Start phase.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* component = list[i];
        // Removed components stay in the list until sweep, so the flags are read at each step and
        // one destroyed by an earlier callback is skipped.
        if (!component->removed_ && component->liveEnabled_) {
            call(*component);
        }
    }
}

void Scene::runFixedUpdate() {
    walk(fixedUpdates_, [](Behaviour& c) { c.FixedUpdate(); });
}

void Scene::runUpdate() {
    walk(updates_, [](Behaviour& c) { c.Update(); });
}

void Scene::runLateUpdate() {
    walk(lateUpdates_, [](Behaviour& c) { c.LateUpdate(); });
}

void Scene::runApplicationQuit() {
    // Sizes are read again at each step, so objects and components added by a handler are reached
    // too, and indexing survives the growth of the vectors. Disabled components are also called,
    // provided they were awakened.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject& object = *objects_[i];
        if (!object.activeInHierarchy()) {
            continue;
        }
        for (std::size_t c = 0; c < object.components_.size(); ++c) {
            Behaviour& component = *object.components_[c];
            if (!component.removed_ && component.awakened_) {
                component.OnApplicationQuit();
            }
        }
    }
}

void Scene::destroy(GameObject& object, float delaySeconds) {
    if (object.removed_) {
        return;
    }
    if (delaySeconds > 0.0f) {
        // With the clock at 10 and a delay of 2, the entry falls due at 12 and is carried out by
        // the first runRemovals whose time is at least 12. A Ref is kept because the object may be
        // gone by then, and removalPending_ is set only when the entry falls due.
        delayedRemovals_.push_back({engine_.time().time() + delaySeconds, object.ref()});
        return;
    }
    object.removalPending_ = true;
    removeAtFrameEnd_.push_back(object.ref());
}

void Scene::destroy(Behaviour& component) {
    if (!component.removed_) {
        removeComponentsAtFrameEnd_.push_back(component.ref());
    }
}

void Scene::destroyNow(GameObject& object) {
    if (object.removed_) {
        return;
    }
    removeSubtree(object);
}

void Scene::destroyNow(Behaviour& component) {
    if (component.removed_) {
        return;
    }
    removeComponent(component);
    // The callbacks have already run, but the memory waits for the next sweep, since walk or
    // runStarts may be holding this very pointer.
    sweepNeeded_ = true;
}

void Scene::removeComponent(Behaviour& component) {
    // Marked first, so that a destroy call made from OnDisable or OnDestroy returns at once. The
    // id is released after the callbacks, so references to the component still resolve while they
    // run.
    component.removed_ = true;
    if (component.liveEnabled_) {
        component.liveEnabled_ = false;
        component.OnDisable();
    }
    if (component.awakened_) {
        component.OnDestroy();
    }
    registry().release(component.id_);
    engine_.routines().stopOwnedBy(component.id_);
}

void Scene::removeSubtree(GameObject& root) {
    // Collected up front, parents before children, because the callbacks below may change the
    // child lists.
    std::vector<GameObject*> subtree;
    auto collect = [&](auto& self, GameObject& object) -> void {
        subtree.push_back(&object);
        for (Transform* child : object.transform_.children_) {
            self(self, child->gameObject());
        }
    };
    collect(collect, root);

    // Out of the hierarchy first, so nothing finds the object while its components say goodbye.
    std::vector<Transform*>& siblings =
        root.transform_.parent_ != nullptr ? root.transform_.parent_->children_ : roots_;
    // A template root is in templates_ and not in roots_; an erase without a match changes
    // nothing, so both calls suit either case.
    std::erase(siblings, &root.transform_);
    std::erase(templates_, &root);
    for (GameObject* object : subtree) {
        object->removalPending_ = true;
        object->removed_ = true;
        object->activeInHierarchy_ = false;
    }
    // Disabling is a pass of its own: for a parent A with child B the order is A.OnDisable,
    // B.OnDisable, A.OnDestroy, B.OnDestroy. The loops index and read the size again because a
    // callback may add components.
    for (GameObject* object : subtree) {
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            Behaviour& component = *object->components_[i];
            if (!component.removed_ && component.liveEnabled_) {
                component.liveEnabled_ = false;
                component.OnDisable();
            }
        }
    }
    for (GameObject* object : subtree) {
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            Behaviour& component = *object->components_[i];
            if (!component.removed_) {
                component.removed_ = true;
                if (component.awakened_) {
                    component.OnDestroy();
                }
                registry().release(component.id_);
                engine_.routines().stopOwnedBy(component.id_);
            }
        }
        // Ids go object by object, so a parent's id is already released when the OnDestroy of its
        // child runs.
        registry().release(object->id_);
    }
    sweepNeeded_ = true;
}

// Components that never awoke get no OnDestroy, so a tree that was built but not adopted goes
// without that callback.
void Scene::discardDormant(GameObject& root) {
    removeSubtree(root);
}

void Scene::unloadForSceneChange() {
    // Copies are walked here and below because removeSubtree erases from templates_ and roots_.
    const std::vector<GameObject*> templates = templates_;
    for (GameObject* templateRoot : templates) {
        removeSubtree(*templateRoot);
    }
    const std::vector<Transform*> roots = roots_;
    for (Transform* root : roots) {
        // The removed_ test catches a root destroyed by the callback of an earlier one; its memory
        // is still there, as sweep has not run yet.
        if (!root->gameObject().survivesSceneLoad() && !root->gameObject().removed_) {
            removeSubtree(root->gameObject());
        }
    }
    removeAtFrameEnd_.clear();
    removeComponentsAtFrameEnd_.clear();
    // Timed removals of objects that survive the change stay scheduled.
    std::erase_if(delayedRemovals_, [](const DelayedRemoval& r) { return !r.object; });
    // Frees memory at once, so this must not be called from within walk or runStarts, which would
    // go on with dangling pointers.
    sweep();
}

void Scene::runRemovals(double now) {
    for (std::size_t i = 0; i < delayedRemovals_.size(); ++i) {
        if (delayedRemovals_[i].time <= now) {
            if (GameObject* object = delayedRemovals_[i].object.get()) {
                object->removalPending_ = true;
                // Due entries join the ordinary queue and are carried out later in this same call.
                // The reset below marks the entry for the erase after the loop.
                removeAtFrameEnd_.push_back(object->ref());
            }
            delayedRemovals_[i].object.reset();
        }
    }
    std::erase_if(delayedRemovals_, [](const DelayedRemoval& r) { return !r.object; });

    std::vector<Ref<Behaviour>> components;
    // The queue is swapped out because callbacks may add requests while it is worked through. An
    // object destroyed by a component's callback still goes in this call, as the object queue is
    // swapped only afterwards; requests made while objects are removed wait for the next call.
    components.swap(removeComponentsAtFrameEnd_);
    for (const Ref<Behaviour>& component : components) {
        if (Behaviour* live = component.get()) {
            removeComponent(*live);
            sweepNeeded_ = true;
        }
    }
    std::vector<Ref<GameObject>> objects;
    objects.swap(removeAtFrameEnd_);
    for (const Ref<GameObject>& object : objects) {
        // Yields null for an object queued twice, or one that went with its parent earlier in this
        // loop, because its id has been released.
        if (GameObject* live = object.get()) {
            removeSubtree(*live);
        }
    }
    if (sweepNeeded_) {
        sweep();
    }
}

void Scene::sweep() {
    sweepNeeded_ = false;
    // Before any component is freed: the index reads their removed flags.
    index_.sweep();
    auto gone = [](const Behaviour* c) { return c->removed_; };
    // The raw pointers are dropped from the lists before the loops below free the components they
    // point to.
    std::erase_if(pendingStart_, gone);
    std::erase_if(fixedUpdates_, gone);
    std::erase_if(updates_, gone);
    std::erase_if(lateUpdates_, gone);
    for (auto& object : objects_) {
        // Objects that are removed themselves are passed over, since their components are freed
        // with them at the end.
        if (!object->removed_) {
            std::erase_if(object->components_,
                          [](const std::unique_ptr<Behaviour>& c) { return c->removed_; });
        }
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& object) { return object->removed_; });
}

GameObject* Scene::findObject(std::string_view path, bool includeInactive) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (Transform* root : roots_) {
        if (root->gameObject().name() != rootName) {
            continue;
        }
        // For "Canvas/Panel/Title" the root must be named "Canvas" and is asked for "Panel/Title";
        // without a slash the root itself is the match. Roots may share a name, so when the rest
        // of the path fails or the match is inactive, the next root is tried.
        Transform* found = slash == std::string_view::npos ? root : root->find(path.substr(slash + 1));
        if (found != nullptr && (includeInactive || found->gameObject().activeInHierarchy())) {
            return &found->gameObject();
        }
    }
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    for (const auto& object : objects_) {
        // objects_ keeps creation order, so the oldest active match wins. Removed objects drop out
        // because removeSubtree clears their active flag.
        if (object->activeInHierarchy() && object->compareTag(tag)) {
            return object.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& object : objects_) {
        if (object->activeInHierarchy() && object->compareTag(tag)) {
            found.push_back(object.get());
        }
    }
    return found;
}

GameObject* Scene::findTemplate(std::string_view name) const {
    const auto found = std::find_if(templates_.begin(), templates_.end(),
                                    [&](const GameObject* t) { return t->name() == name; });
    return found == templates_.end() ? nullptr : *found;
}

std::vector<GameObject*> Scene::objects() const {
    std::vector<GameObject*> result;
    for (const auto& object : objects_) {
        // Inactive objects are included, unlike in the tag searches; objectCount applies the same
        // test and must stay in step.
        if (!object->removed_ && !object->dormant_) {
            result.push_back(object.get());
        }
    }
    return result;
}

void Scene::takeMovedTransforms(std::vector<Transform*>& into) {
    into.clear();
    // The swap hands the list over without copying and leaves the caller's old buffer here for
    // reuse. Clearing moved_ keeps the flags in step with the emptied list.
    into.swap(movedTransforms_);
    for (Transform* transform : into) {
        transform->moved_ = false;
    }
}

std::size_t Scene::objectCount() const {
    return static_cast<std::size_t>(std::count_if(objects_.begin(), objects_.end(), [](const auto& object) {
        return !object->removed_ && !object->dormant_;
    }));
}

} // namespace orbit
