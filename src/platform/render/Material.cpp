/*
 * Holds the table of known shaders and the material data that starts from it, and converts
 * materials to and from JSON. A shader's queue and blending are copied in at construction, after
 * which the material's own values count. Float and colour properties live in two maps, and the
 * setters keep each name in only one of them. Every setter raises the version, even when the value
 * is unchanged, so a reader can compare versions to notice edits.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>

namespace orbit {
namespace {

using json = nlohmann::json;

// Starting values for a material of this shader. A new table entry also becomes a known name, as
// the name list is built from the table.
struct ShaderDefaults {
    std::string_view name;
    int queue;
    bool transparent;
};

// The outline passes draw after everything else so they can test against the finished depth buffer.
constexpr std::array kShaders{
    ShaderDefaults{"Lit", Material::kGeometryQueue, false},
    ShaderDefaults{"Unlit", Material::kGeometryQueue, false},
    ShaderDefaults{"Transparent", Material::kTransparentQueue, true},
    ShaderDefaults{"OutlineMask", Material::kTransparentQueue + 100, true},
    ShaderDefaults{"OutlineFill", Material::kTransparentQueue + 110, true},
    ShaderDefaults{"Particle", Material::kTransparentQueue, true},
    ShaderDefaults{"Line", Material::kTransparentQueue, true},
    ShaderDefaults{"Text", Material::kTransparentQueue, true},
};

// Built from the table at compile time so the two cannot drift apart. It has static storage, which
// knownShaders() needs because it returns a span over it.
constexpr auto kShaderNames = [] {
    std::array<std::string_view, kShaders.size()> names{};
    for (std::size_t i = 0; i < kShaders.size(); ++i) {
        names[i] = kShaders[i].name;
    }
    return names;
}();

// Names must match exactly, including case. The pointer refers into the static table, so it stays
// valid for the whole run; an unknown name gives nullptr.
const ShaderDefaults* findShader(std::string_view name) {
    const auto found = std::find_if(kShaders.begin(), kShaders.end(),
                                    [&](const ShaderDefaults& s) { return s.name == name; });
    return found == kShaders.end() ? nullptr : &*found;
}

// Reads a hex string or an array of three or four numbers. Other types, lengths or elements give
// an empty result, leaving the caller to word the error.
std::optional<Color> readColor(const json& value) {
    if (value.is_string()) {
        return Color::FromHex(value.get<std::string>());
    }
    if (!value.is_array() || value.size() < 3 || value.size() > 4) {
        return std::nullopt;
    }
    // Alpha starts at 1, so [1, 0.5, 0] reads as the opaque colour (1, 0.5, 0, 1).
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) {
            return std::nullopt;
        }
        c[i] = value[i].get<float>();
    }
    return Color(c[0], c[1], c[2], c[3]);
}

std::string shaderList() {
    std::string list;
    for (const std::string_view name : kShaderNames) {
        list += (list.empty() ? "" : ", ") + std::string(name);
    }
    return list;
}

} // namespace

std::span<const std::string_view> Material::knownShaders() {
    return kShaderNames;
}

bool Material::isKnownShader(std::string_view shader) {
    return findShader(shader) != nullptr;
}

int Material::defaultRenderQueue(std::string_view shader) {
    const ShaderDefaults* found = findShader(shader);
    // An unknown shader is treated as opaque: it gets the geometry queue here and false from
    // defaultTransparent.
    return found != nullptr ? found->queue : kGeometryQueue;
}

bool Material::defaultTransparent(std::string_view shader) {
    const ShaderDefaults* found = findShader(shader);
    return found != nullptr && found->transparent;
}

// The defaults are looked up from shader_, since the parameter has already been moved from. This
// relies on shader_ being declared before renderQueue_ and transparent_ in the class, as members
// are initialised in that order.
Material::Material(std::string shader)
    : shader_(std::move(shader)), renderQueue_(defaultRenderQueue(shader_)),
      transparent_(defaultTransparent(shader_)) {}

Result<Material> Material::fromJson(const json& value) {
    if (!value.is_object()) {
        return Error{"a material must be a JSON object"};
    }
    // The presence test comes first because reading a missing key from a const JSON object is not
    // allowed.
    if (!value.contains("shader") || !value["shader"].is_string()) {
        return Error{"a material needs \"shader\" (one of " + shaderList() + ")"};
    }
    const auto shader = value["shader"].get<std::string>();
    if (!isKnownShader(shader)) {
        return Error{"unknown shader '" + shader + "' (known: " + shaderList() + ")"};
    }
    Material material(shader);
    // The shader's defaults are already in place, so keys only override them. Keys are visited in
    // alphabetical order, so "properties" comes after "color" and "emission", and a "_Color"
    // listed there replaces the shorthand. The first wrong key returns an error and the
    // half-filled material is dropped.
    for (const auto& [key, item] : value.items()) {
        if (key == "shader") {
            continue;
        }
        if (key == "name") {
            if (!item.is_string()) {
                return Error{"\"name\" must be a text"};
            }
            material.name_ = item.get<std::string>();
        } else if (key == "renderQueue") {
            // A number written with a fraction, such as 2000.0, is refused as well.
            if (!item.is_number_integer()) {
                return Error{"\"renderQueue\" must be a whole number"};
            }
            material.renderQueue_ = item.get<int>();
        } else if (key == "transparent") {
            if (!item.is_boolean()) {
                return Error{"\"transparent\" must be true or false"};
            }
            material.transparent_ = item.get<bool>();
        } else if (key == "color" || key == "emission") {
            const std::optional<Color> color = readColor(item);
            if (!color) {
                return Error{"\"" + key + "\" must be a colour [r, g, b(, a)] or \"#RRGGBB(AA)\""};
            }
            material.setColor(key == "color" ? "_Color" : "_EmissionColor", *color);
        } else if (key == "properties") {
            if (!item.is_object()) {
                return Error{"\"properties\" must be an object of property names to values"};
            }
            for (const auto& [property, propertyValue] : item.items()) {
                // Numbers are tried first, so anything else has to read as a colour or the whole
                // material fails.
                if (propertyValue.is_number()) {
                    material.setFloat(property, propertyValue.get<float>());
                } else if (const std::optional<Color> color = readColor(propertyValue)) {
                    material.setColor(property, *color);
                } else {
                    return Error{"property '" + property + "' must be a number or a colour"};
                }
            }
        } else {
            // Unknown keys are errors, so a misspelling such as "colour" is reported instead of
            // silently ignored.
            return Error{"unknown material key '" + key + "'"};
        }
    }
    // The setters used above raised the version; resetting it makes a loaded material start at 0
    // like a constructed one.
    material.version_ = 0;
    return material;
}

void Material::toJson(json& out) const {
    json properties = json::object();
    for (const auto& [property, value] : floats_) {
        properties[property] = value;
    }
    // No entry from the first loop is overwritten, because a name is never in both maps. Colours
    // that were read through the shorthands come out here as "_Color" and "_EmissionColor", with
    // all four channels.
    for (const auto& [property, value] : colors_) {
        properties[property] = json::array({value.r, value.g, value.b, value.a});
    }
    // A list of pairs that each begin with a string becomes a JSON object, replacing whatever out
    // held.
    out = {{"name", name_},
           {"shader", shader_},
           {"renderQueue", renderQueue_},
           {"transparent", transparent_},
           {"properties", std::move(properties)}};
}

void Material::setName(std::string name) {
    name_ = std::move(name);
    ++version_;
}

void Material::setShader(std::string shader) {
    shader_ = std::move(shader);
    ++version_;
}

void Material::setFloat(std::string_view property, float value) {
    // Removing the colour first keeps the name in one map; otherwise toJson would write the old
    // colour over the new number.
    if (const auto colour = colors_.find(property); colour != colors_.end()) {
        colors_.erase(colour);
    }
    if (const auto found = floats_.find(property); found != floats_.end()) {
        found->second = value;
    } else {
        // The lookups work on the string_view directly, so a std::string is built only for a new
        // property.
        floats_.emplace(std::string(property), value);
    }
    ++version_;
}

float Material::getFloat(std::string_view property) const {
    const auto found = floats_.find(property);
    // A name that holds a colour also reads as 0; hasProperty tells a missing name from a stored
    // 0.
    return found != floats_.end() ? found->second : 0.0f;
}

void Material::setColor(std::string_view property, Color value) {
    if (const auto number = floats_.find(property); number != floats_.end()) {
        floats_.erase(number);
    }
    if (const auto found = colors_.find(property); found != colors_.end()) {
        found->second = value;
    } else {
        colors_.emplace(std::string(property), value);
    }
    ++version_;
}

Color Material::getColor(std::string_view property) const {
    const auto found = colors_.find(property);
    return found != colors_.end() ? found->second : Color::Clear();
}

bool Material::hasProperty(std::string_view property) const {
    return floats_.find(property) != floats_.end() || colors_.find(property) != colors_.end();
}

void Material::setRenderQueue(int queue) {
    // Any integer is accepted, and blending is not adjusted to match the queue.
    renderQueue_ = queue;
    ++version_;
}

void Material::setTransparent(bool transparent) {
    transparent_ = transparent;
    ++version_;
}

} // namespace orbit
