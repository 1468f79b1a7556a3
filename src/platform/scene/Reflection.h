#pragma once
/// Registered component types: the one list of a type's scene-set fields and
/// bindable methods, kept next to the class. The scene loader, the cloning of
/// templates and the state dump all read this list and nothing else.
///
///   // Movement.h
///   static void Describe(TypeBuilder<Movement>& type);
///   // Movement.cpp
///   void Movement::Describe(TypeBuilder<Movement>& type) {
///       type.field("speed", &Movement::speed).method("StartGame", &Movement::StartGame);
///   }
///   ORBIT_REGISTER_COMPONENT(Movement)

#include "platform/Color.h"
#include "platform/Quaternion.h"
#include "platform/Ref.h"
#include "platform/Vector2.h"
#include "platform/Vector3.h"
#include "platform/scene/Behaviour.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace orbit {

class GameObject;
class Transform;
class ReferenceResolver;

/// A click or edit handler set in a scene file: a method of a component on some object.
struct MethodBinding {
    Ref<Behaviour> target; ///< the component whose method runs
    std::string method;    ///< the bindable method's registered name
    std::string argument;  ///< text passed to a method that takes text, when the binding has one

    /// Runs the method (with `text` for methods that take text); false when the target is gone.
    bool invoke(std::string_view text = {}) const;
};

enum class FieldKind {
    Float,
    Int,
    Bool,
    String,
    Vector2,
    Vector3,
    Color,
    Quaternion,
    ObjectRef,    ///< Ref<GameObject>: a path, or "template:Name" for a template
    TransformRef, ///< Ref<Transform>
    ComponentRef, ///< Ref<T> with T a component type
    Binding,      ///< MethodBinding
    Custom,       ///< a type with its own FieldCodec (resources, curves...)
};

/// Reads, writes and copies a field of a type the engine does not know; defined by the type's owner.
struct CustomCodec {
    std::string_view typeName;
    /// Reads a scene-file value into the field; returns an error text, empty on success.
    std::string (*read)(void* field, const nlohmann::json& value, ReferenceResolver& resolver);
    /// Writes the field for the state dump.
    void (*write)(const void* field, nlohmann::json& out);
    /// Copies from a source field (templates being copied in).
    void (*copy)(void* field, const void* source);
};

template <typename T> struct FieldCodec; // specialise with `static const CustomCodec& codec();`

/// Access to one element type: either a plain value or a list of them.
struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Float;
    bool isList = false;
    std::type_index targetType = typeid(void); ///< the pointed-to type of Ref fields (for messages)
    /// Finds the component a ComponentRef field points to on an object; nullptr when it has none.
    Behaviour* (*pick)(GameObject&) = nullptr;
    /// Points a ComponentRef element at a component (emptied when it is not of the field's type).
    void (*assignComponent)(void* element, Behaviour* target) = nullptr;
    const CustomCodec* codec = nullptr;
    std::function<void*(Behaviour&)> address;
    std::size_t (*listSize)(const void*) = nullptr;
    void (*listResize)(void*, std::size_t) = nullptr;
    void* (*listAt)(void*, std::size_t) = nullptr;
    void (*copyValue)(void* to, const void* from) = nullptr; ///< whole-field copy (lists included)
    /// Tells the component that the field was written from outside its own code (a scene file, a template
    /// copy, a script); empty for fields the component reads when it needs them.
    std::function<void(Behaviour&)> written;
};

struct MethodInfo {
    std::string name;
    bool takesText = false;
    std::function<void(Behaviour&, std::string_view)> invoke;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    const ComponentClass* componentClass = nullptr; ///< the compiled class behind the name
    std::function<std::unique_ptr<Behaviour>()> create;
    PhaseSet phases;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* findField(std::string_view fieldName) const;
    const MethodInfo* findMethod(std::string_view methodName) const;
};

/// All registered component types. Filled by static registrars before main runs and read-only after.
class ComponentTypes {
public:
    static const ComponentType* find(std::string_view name);
    static const ComponentType* find(std::type_index type);
    static std::vector<const ComponentType*> all();
    /// Adds a type; a second type with the same name is refused (false).
    static bool add(std::unique_ptr<ComponentType> type);
};

namespace reflection_detail {

template <typename T> struct IsRef : std::false_type {};
template <typename T> struct IsRef<Ref<T>> : std::true_type {};
template <typename T> struct IsVector : std::false_type {};
template <typename T> struct IsVector<std::vector<T>> : std::true_type {};
template <typename T, typename = void> struct HasCodec : std::false_type {};
template <typename T> struct HasCodec<T, std::void_t<decltype(FieldCodec<T>::codec())>> : std::true_type {};

template <typename V> void describeValue(FieldInfo& info) {
    if constexpr (std::is_same_v<V, float>) {
        info.kind = FieldKind::Float;
    } else if constexpr (std::is_same_v<V, int>) {
        info.kind = FieldKind::Int;
    } else if constexpr (std::is_same_v<V, bool>) {
        info.kind = FieldKind::Bool;
    } else if constexpr (std::is_same_v<V, std::string>) {
        info.kind = FieldKind::String;
    } else if constexpr (std::is_same_v<V, Vector2>) {
        info.kind = FieldKind::Vector2;
    } else if constexpr (std::is_same_v<V, Vector3>) {
        info.kind = FieldKind::Vector3;
    } else if constexpr (std::is_same_v<V, Color>) {
        info.kind = FieldKind::Color;
    } else if constexpr (std::is_same_v<V, Quaternion>) {
        info.kind = FieldKind::Quaternion;
    } else if constexpr (std::is_same_v<V, MethodBinding>) {
        info.kind = FieldKind::Binding;
    } else if constexpr (std::is_same_v<V, Ref<GameObject>>) {
        info.kind = FieldKind::ObjectRef;
    } else if constexpr (std::is_same_v<V, Ref<Transform>>) {
        info.kind = FieldKind::TransformRef;
    } else if constexpr (IsRef<V>::value) {
        using Target = typename V::Target;
        static_assert(std::is_base_of_v<Behaviour, Target>,
                      "Ref fields point to objects, transforms or components");
        info.kind = FieldKind::ComponentRef;
        info.pick = [](GameObject& object) -> Behaviour* { return object.getComponent<Target>(); };
        info.assignComponent = [](void* element, Behaviour* target) {
            auto& ref = *static_cast<Ref<Target>*>(element);
            if (target != nullptr && target->is<Target>()) {
                ref = target->template ref<Target>();
            } else {
                ref = Ref<Target>();
            }
        };
    } else if constexpr (HasCodec<V>::value) {
        info.kind = FieldKind::Custom;
        info.codec = &FieldCodec<V>::codec();
    } else {
        static_assert(sizeof(V) == 0, "this field type cannot be set from scene files");
    }
}

} // namespace reflection_detail

template <typename T> class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    /// Registers a field under its scene-file name, for a component that must hear of every write
    /// (one that keeps the field behind a setter): `written` runs after the loader, a template copy or a
    /// script wrote it. `C` and `W` may be base classes of T.
    template <typename M, typename C, typename W>
    requires std::is_base_of_v<C, T> && std::is_base_of_v<W, T> TypeBuilder&
    field(std::string name, M C::*member, void (W::*written)()) {
        field(std::move(name), member);
        type_.fields.back().written = [written](Behaviour& component) {
            (static_cast<T&>(component).*written)();
        };
        return *this;
    }

    /// Registers a public field under its scene-file name. `C` may be a base class of T.
    template <typename M, typename C>
    requires std::is_base_of_v<C, T> TypeBuilder& field(std::string name, M C::*member) {
        FieldInfo info;
        info.name = std::move(name);
        info.address = [member](Behaviour& component) -> void* {
            return &(static_cast<T&>(component).*member);
        };
        info.copyValue = [](void* to, const void* from) {
            *static_cast<M*>(to) = *static_cast<const M*>(from);
        };
        if constexpr (reflection_detail::IsVector<M>::value) {
            using E = typename M::value_type;
            info.isList = true;
            reflection_detail::describeValue<E>(info);
            info.listSize = [](const void* list) { return static_cast<const M*>(list)->size(); };
            info.listResize = [](void* list, std::size_t size) { static_cast<M*>(list)->resize(size); };
            info.listAt = [](void* list, std::size_t i) -> void* { return &(*static_cast<M*>(list))[i]; };
        } else {
            reflection_detail::describeValue<M>(info);
        }
        if constexpr (reflection_detail::IsRef<M>::value) {
            info.targetType = typeid(typename M::Target);
        } else if constexpr (reflection_detail::IsVector<M>::value) {
            if constexpr (reflection_detail::IsRef<typename M::value_type>::value) {
                info.targetType = typeid(typename M::value_type::Target);
            }
        }
        type_.fields.push_back(std::move(info));
        return *this;
    }

    /// Registers a method that scene files may bind to buttons: void() or void(text).
    template <typename C, typename... A>
    requires std::is_base_of_v<C, T> TypeBuilder& method(std::string name, void (C::*function)(A...)) {
        MethodInfo info;
        info.name = std::move(name);
        if constexpr (sizeof...(A) == 0) {
            info.invoke = [function](Behaviour& component, std::string_view) {
                (static_cast<T&>(component).*function)();
            };
        } else {
            static_assert(sizeof...(A) == 1, "bindable methods take nothing or one text");
            info.takesText = true;
            info.invoke = [function](Behaviour& component, std::string_view text) {
                (static_cast<T&>(component).*function)(std::string(text));
            };
        }
        type_.methods.push_back(std::move(info));
        return *this;
    }

private:
    ComponentType& type_;
};

/// Registers T under `name`; T must have `static void Describe(TypeBuilder<T>&)`.
template <typename T> bool registerComponent(const char* name) {
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    type->type = typeid(T);
    type->componentClass = &ComponentClass::of<T>();
    type->phases = Behaviour::phasesOf<T>();
    type->create = [] {
        std::unique_ptr<Behaviour> component = std::make_unique<T>();
        return component;
    };
    TypeBuilder<T> builder(*type);
    T::Describe(builder);
    return ComponentTypes::add(std::move(type));
}

} // namespace orbit

#define ORBIT_CONCAT_INNER(a, b) a##b
#define ORBIT_CONCAT(a, b) ORBIT_CONCAT_INNER(a, b)
/// Registers a component type for scene files; use once, in the type's .cpp, inside its namespace.
#define ORBIT_REGISTER_COMPONENT(T)                                                                          \
    [[maybe_unused]] static const bool ORBIT_CONCAT(registered_, T) = ::orbit::registerComponent<T>(#T)
