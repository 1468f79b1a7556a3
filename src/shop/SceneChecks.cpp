/*
 * Finds empty references by walking a component's registered fields, so it works for a class it
 * knows nothing about; a field its Describe leaves out is not checked. The warning is built from
 * that same list.
 */
#include "shop/SceneChecks.h"

#include "platform/Log.h"
#include "platform/scene/FieldJson.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflection.h"

#include <nlohmann/json.hpp>

namespace orbit {

std::vector<std::string> UnsetReferences(Behaviour& component) {
    std::vector<std::string> unset;
    const ComponentType* type = component.type();
    // Without type information there are no fields to walk, so the result is empty and no warning
    // follows.
    if (type == nullptr) {
        return unset;
    }
    for (const FieldInfo& field : type->fields) {
        const bool reference = field.kind == FieldKind::ObjectRef || field.kind == FieldKind::TransformRef ||
                               field.kind == FieldKind::ComponentRef;
        if (!reference || field.isList) {
            continue;
        }
        // The state dump's form of a reference is its target's path, or null when it points nowhere.
        nlohmann::json value;
        fieldToJson(field, field.address(component), value);
        if (value.is_null()) {
            unset.push_back(field.name);
        }
    }
    return unset;
}

void WarnUnsetReferences(Behaviour& component) {
    const std::vector<std::string> unset = UnsetReferences(component);
    if (unset.empty()) {
        return;
    }
    std::string names;
    for (const std::string& name : unset) {
        // The separator is left out only before the first name, so Air and Ground become "Air,
        // Ground".
        names += (names.empty() ? "" : ", ") + name;
    }
    component.log().warning(std::string(component.typeName()) + " on '" + component.gameObject().path() +
                            "' has nothing set for: " + names);
}

} // namespace orbit
