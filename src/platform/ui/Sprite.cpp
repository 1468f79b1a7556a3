/*
 * Checks sprite names against the SpriteLibrary wherever they enter, in the constructor and when a
 * field is read from JSON. The codec is a set of three functions on untyped field pointers that
 * read, write and copy a Sprite.
 */
#include "platform/ui/Sprite.h"

#include "platform/ui/SpriteLibrary.h"

#include <nlohmann/json.hpp>

namespace orbit {

Sprite::Sprite(std::string_view name) : name_(name) {
    ORBIT_ASSERT(SpriteLibrary::has(name), "unknown sprite name");
}

const CustomCodec& FieldCodec<Sprite>::codec() {
    static const CustomCodec codec{
        "sprite",
        [](void* field, const nlohmann::json& value, ReferenceResolver&) -> std::string {
            auto& sprite = *static_cast<Sprite*>(field);
            // Null and an empty text both clear the sprite, and this comes before the library
            // lookup, which would refuse an empty name.
            if (value.is_null() || (value.is_string() && value.get<std::string>().empty())) {
                sprite.name_.clear();
                return {};
            }
            if (!value.is_string()) {
                return "must be a sprite name (a text) or null";
            }
            const std::string name = value.get<std::string>();
            // Returning the message before the assignment leaves the field's old name in place
            // when the lookup fails.
            if (!SpriteLibrary::has(name)) {
                return "unknown sprite \"" + name + "\": must be one of " + SpriteLibrary::nameList();
            }
            sprite.name_ = name;
            return {};
        },
        [](const void* field, nlohmann::json& out) {
            const auto& sprite = *static_cast<const Sprite*>(field);
            out = sprite.empty() ? nlohmann::json(nullptr) : nlohmann::json(sprite.name());
        },
        [](void* field, const void* source) {
            *static_cast<Sprite*>(field) = *static_cast<const Sprite*>(source);
        },
    };
    return codec;
}

} // namespace orbit
