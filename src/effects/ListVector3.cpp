/*
 * Converts a ListVector3 field to and from scene JSON through three functions on untyped pointers,
 * which the codec at the end bundles for the reflection code.
 */
#include "effects/ListVector3.h"

#include "platform/scene/Reflection.h"

#include <nlohmann/json.hpp>

namespace orbit {
namespace {

std::string readList(void* field, const nlohmann::json& value, ReferenceResolver&) {
    constexpr const char* kShape = "must be { \"data\": [[x, y, z], ...] }";
    if (!value.is_object() || !value.contains("data") || !value["data"].is_array()) {
        return kShape;
    }
    // Parsed into a local list first, so a bad entry halfway through leaves the field as it was.
    std::vector<Vector3> data;
    data.reserve(value["data"].size());
    for (const nlohmann::json& v : value["data"]) {
        // One entry such as [1, 2] or [1, "2", 3] rejects the whole list.
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
            return kShape;
        }
        data.push_back({v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
    }
    static_cast<ListVector3*>(field)->data = std::move(data);
    return {};
}

void writeList(const void* field, nlohmann::json& out) {
    nlohmann::json data = nlohmann::json::array();
    for (const Vector3& v : static_cast<const ListVector3*>(field)->data) {
        data.push_back({v.x, v.y, v.z});
    }
    out = nlohmann::json{{"data", std::move(data)}};
}

void copyList(void* field, const void* source) {
    *static_cast<ListVector3*>(field) = *static_cast<const ListVector3*>(source);
}

} // namespace

const CustomCodec& FieldCodec<ListVector3>::codec() {
    // Built on the first call and kept for the whole process, so the returned reference stays
    // valid.
    static const CustomCodec codec{"list of 3D vectors", &readList, &writeList, &copyList};
    return codec;
}

} // namespace orbit
