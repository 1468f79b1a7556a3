/*
 * Keeps the program-wide table of component types, reachable by name and by C++ type, and runs
 * scene-file bindings through it. Lookups hand out plain pointers into the table, which last
 * because entries are not removed. A binding goes from its target to the target's type, then to
 * the method registered under its name.
 */
#include "platform/scene/Reflection.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>

namespace orbit {
namespace {

struct TypeTable {
    /// Keyed by a view of the type's own name. Hashed: every component of a scene file is looked up here.
    std::unordered_map<std::string_view, std::unique_ptr<ComponentType>> byName;
    std::map<std::type_index, const ComponentType*> byType;
};

// Filled once by the static registrars of the component .cpp files, read-only afterwards.
TypeTable& table() {
    // Built on first call, so registrars in other .cpp files can run in whatever order static
    // initialisation takes them.
    static TypeTable types;
    return types;
}

} // namespace

const FieldInfo* ComponentType::findField(std::string_view fieldName) const {
    const auto found =
        std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == fieldName; });
    return found == fields.end() ? nullptr : &*found;
}

const MethodInfo* ComponentType::findMethod(std::string_view methodName) const {
    const auto found = std::find_if(methods.begin(), methods.end(),
                                    [&](const MethodInfo& m) { return m.name == methodName; });
    return found == methods.end() ? nullptr : &*found;
}

const ComponentType* ComponentTypes::find(std::string_view name) {
    const auto found = table().byName.find(name);
    return found == table().byName.end() ? nullptr : found->second.get();
}

const ComponentType* ComponentTypes::find(std::type_index type) {
    const auto found = table().byType.find(type);
    return found == table().byType.end() ? nullptr : found->second;
}

std::vector<const ComponentType*> ComponentTypes::all() {
    std::vector<const ComponentType*> types;
    for (const auto& [name, type] : table().byName) {
        types.push_back(type.get());
    }
    // Hash order is unspecified; sorting by name makes the result repeatable.
    std::sort(types.begin(), types.end(),
              [](const ComponentType* a, const ComponentType* b) { return a->name < b->name; });
    return types;
}

bool ComponentTypes::add(std::unique_ptr<ComponentType> type) {
    TypeTable& types = table();
    if (types.byName.contains(type->name)) {
        return false;
    }
    types.byType[type->type] = type.get();
    // The key views the name inside the heap-allocated ComponentType, which stays put when the
    // unique_ptr is moved.
    const std::string_view name = type->name;
    types.byName.emplace(name, std::move(type));
    return true;
}

bool MethodBinding::invoke(std::string_view text) const {
    Behaviour* component = target.get();
    if (component == nullptr || component->type() == nullptr) {
        return false;
    }
    const MethodInfo* info = component->type()->findMethod(method);
    if (info == nullptr) {
        return false;
    }
    // The caller's text wins over the binding's own: with argument "3", text "7" passes "7" and
    // empty text passes "3".
    info->invoke(*component, info->takesText && text.empty() ? std::string_view(argument) : text);
    return true;
}

} // namespace orbit
