#pragma once
/// The base of every component. A component keeps its tunable values as public
/// fields, set from scene files through its registered type, and overrides the
/// lifecycle calls it needs. The scene calls them in this order and each at
/// most once per occasion: Awake (first time its object is active in the
/// scene), OnEnable / OnDisable (as it becomes active-and-enabled or stops
/// being so), Start (at the start of the first frame it is active and enabled),
/// then FixedUpdate, Update and LateUpdate every step or frame, OnDestroy when
/// it is removed, OnApplicationQuit at quit. Components on inactive or dormant
/// objects get no calls at all.

#include "platform/EntityId.h"
#include "platform/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentClass.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace orbit {

class Collider;
class Engine;
class GameObject;
class Log;
class PreferenceStore;
class Random;
class Scene;
class Time;
class Transform;
struct Collision;
struct ComponentType;

/// Which per-step calls a component type overrides, so the scene only walks those.
struct PhaseSet {
    bool fixedUpdate = true;
    bool update = true;
    bool lateUpdate = true;
};

class Behaviour {
public:
    Behaviour() = default;
    virtual ~Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    /// Another collider entered or left this object's trigger (or this object entered another's).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    /// This object's colliders started or stopped touching another solid collider.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    /// The primary pointer was pressed on this object's collider; the release goes to the same object.
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}

    /// The component's own switch; a disabled component gets no per-frame calls.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled, on an object active in the scene, and OnEnable has run.
    bool isActiveAndEnabled() const { return liveEnabled_; }
    bool started() const { return started_; }
    bool removed() const { return removed_; }

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;
    Log& log() const;
    PreferenceStore& prefs() const;
    Time& time() const;
    Random& random() const;

    EntityId id() const { return id_; }
    /// A weak handle to this component.
    template <typename T = Behaviour> Ref<T> ref() { return Ref<T>(registry(), id_, static_cast<T*>(this)); }
    /// The registered type, or nullptr for a type that was never registered.
    const ComponentType* type() const { return type_; }
    /// The registered type name, or "Behaviour" for an unregistered type.
    std::string_view typeName() const;
    /// The compiled class of this component (registered or not).
    const ComponentClass& componentClass() const { return *class_; }
    /// Whether this component is a T (T itself or a class derived from it).
    template <typename T> bool is() const { return class_->isA(ComponentClass::of<T>(), *this); }
    /// This component as a T, or nullptr when it is not one.
    template <typename T> T* as() { return is<T>() ? static_cast<T*>(this) : nullptr; }
    template <typename T> const T* as() const { return is<T>() ? static_cast<const T*>(this) : nullptr; }

    /// Starts a routine owned by this component: its first step runs now. It ends with its last step or
    /// when this component's object is removed.
    RoutineHandle startRoutine(Routine routine);
    /// Ends every routine this component owns.
    void stopAllRoutines();

    template <typename T> T* getComponent() const;

protected:
    template <typename T> static constexpr PhaseSet phasesOf() {
        return PhaseSet{
            !std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>,
            !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>,
            !std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>,
        };
    }

private:
    friend class ComponentIndex;
    friend class GameObject;
    friend class Scene;
    template <typename T> friend bool registerComponent(const char*);

    const EntityRegistry* registry() const;
    /// Brings the enabled state in line with the object; runs Awake first when due.
    void refreshLifecycle();
    void awakenIfDue();
    void syncEnabled();

    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    const ComponentClass* class_ = &ComponentClass::of<Behaviour>();
    EntityId id_;
    std::uint64_t attachOrder_ = 0; ///< place among the components attached in this scene
    PhaseSet phases_;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool liveEnabled_ = false;
    bool startQueued_ = false;
    bool removed_ = false;
};

} // namespace orbit

#include "platform/scene/GameObject.h"

namespace orbit {

template <typename T> T* Behaviour::getComponent() const {
    return owner_->getComponent<T>();
}

} // namespace orbit
