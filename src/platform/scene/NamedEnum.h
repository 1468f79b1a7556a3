#pragma once
/// Enum fields written by name in scene files ("MiddleCenter", "Radial360", "Directional"). A type opts in
/// by specialising NamedEnum<E> with its type name and its table of names, and declaring
/// `template <> struct FieldCodec<E> { static const CustomCodec& codec(); };` in its header; its .cpp
/// defines codec() as `return namedEnumCodec<E>();` (NamedEnumCodec.h keeps the JSON header out of here).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orbit {

/// Specialise with `static constexpr std::string_view typeName` and
/// `static constexpr std::array<std::pair<E, std::string_view>, N> names`.
template <typename E> struct NamedEnum;

/// The scene-file name of a value; empty for a value missing from the table.
template <typename E> std::string_view enumName(E value) {
    for (const auto& [entry, name] : NamedEnum<E>::names) {
        if (entry == value) {
            return name;
        }
    }
    return {};
}

/// The value with that exact (case-sensitive) name, or nothing.
template <typename E> std::optional<E> enumFromName(std::string_view text) {
    for (const auto& [entry, name] : NamedEnum<E>::names) {
        if (name == text) {
            return entry;
        }
    }
    return std::nullopt;
}

/// "A, B or C": the valid names, for error messages.
template <typename E> std::string enumNameList() {
    std::string list;
    const auto& names = NamedEnum<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            list += i + 1 == names.size() ? " or " : ", ";
        }
        list += "\"" + std::string(names[i].second) + "\"";
    }
    return list;
}

} // namespace orbit
