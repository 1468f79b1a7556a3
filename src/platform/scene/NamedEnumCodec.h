#pragma once
/// The scene-file codec of a NamedEnum: reading a name outside the table is a load error that lists the
/// valid names; the state dump writes the name. Include only from .cpp files (it pulls in the JSON header).

#include "platform/scene/NamedEnum.h"
#include "platform/scene/Reflection.h"

#include <nlohmann/json.hpp>

namespace orbit {

/// The codec reading and writing E by name; one instance per enum type for the whole program.
template <typename E> const CustomCodec& namedEnumCodec() {
    static const CustomCodec codec{
        NamedEnum<E>::typeName,
        [](void* field, const nlohmann::json& value, ReferenceResolver&) -> std::string {
            if (!value.is_string()) {
                return "must be one of " + enumNameList<E>();
            }
            const std::optional<E> parsed = enumFromName<E>(value.get<std::string>());
            if (!parsed) {
                return "unknown " + std::string(NamedEnum<E>::typeName) + " \"" + value.get<std::string>() +
                       "\": must be one of " + enumNameList<E>();
            }
            *static_cast<E*>(field) = *parsed;
            return {};
        },
        [](const void* field, nlohmann::json& out) {
            out = std::string(enumName(*static_cast<const E*>(field)));
        },
        [](void* field, const void* source) { *static_cast<E*>(field) = *static_cast<const E*>(source); },
    };
    return codec;
}

} // namespace orbit
