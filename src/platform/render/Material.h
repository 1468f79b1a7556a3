#pragma once
/// How a surface is drawn: a shader by name, named float and colour properties for it, the draw order
/// (render queue) and whether it blends. Materials are shared: renderers hold them by std::shared_ptr,
/// so changing a material changes every renderer that lists it; a component that wants its own
/// changes copies it first (std::make_shared<Material>(*shared)) and names the copy. A material is
/// "destroyed" by dropping it from every renderer's list; the last holder frees it.
///
/// JSON form (resource files under resources/, and inline in scene files):
///   { "name": "Wall", "shader": "Lit", "renderQueue": 2000, "transparent": false,
///     "color": [r,g,b,a], "emission": [r,g,b],                  // shorthands for _Color, _EmissionColor
///     "properties": { "_Glossiness": 0.3, "_RimColor": "#66CCFF" } }
/// Every key is optional except "shader". A property holding a number is a float, one holding
/// [r,g,b(,a)] or "#RRGGBB(AA)" a colour. Without "renderQueue"/"transparent" the shader's defaults apply.

#include "platform/Color.h"
#include "platform/Result.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>

namespace orbit {

class Material {
public:
    /// Draw order of opaque surfaces; lower queues draw first.
    static constexpr int kGeometryQueue = 2000;
    /// Draw order of blended surfaces, after every opaque one.
    static constexpr int kTransparentQueue = 3000;

    /// The shaders the renderer provides: "Lit", "Unlit", "Transparent", "OutlineMask", "OutlineFill",
    /// "Particle", "Line", "Text".
    static std::span<const std::string_view> knownShaders();
    /// True for a shader in knownShaders().
    static bool isKnownShader(std::string_view shader);
    /// The render queue a shader draws in unless a material says otherwise.
    static int defaultRenderQueue(std::string_view shader);
    /// Whether a shader blends unless a material says otherwise.
    static bool defaultTransparent(std::string_view shader);

    /// A "Lit" material with no properties.
    Material() = default;
    /// A material for a shader, with that shader's queue and blending.
    explicit Material(std::string shader);

    /// Reads the JSON form; an error names the key that is wrong.
    static Result<Material> fromJson(const nlohmann::json& value);
    /// Writes the JSON form (every property under "properties").
    void toJson(nlohmann::json& out) const;

    /// The name shown in dumps and logs ("Wall", "OutlineMask (Instance)").
    const std::string& name() const { return name_; }
    /// Renames (copies are named so they can be told apart from the shared original).
    void setName(std::string name);
    /// The shader's name, one of knownShaders().
    const std::string& shader() const { return shader_; }
    /// Switches the shader; queue, blending and properties stay as they are.
    void setShader(std::string shader);

    /// Sets a float property (replacing a colour of the same name).
    void setFloat(std::string_view property, float value);
    /// A float property; 0 when the material has none of that name.
    float getFloat(std::string_view property) const;
    /// Sets a colour property (replacing a float of the same name).
    void setColor(std::string_view property, Color value);
    /// A colour property; transparent black when the material has none of that name.
    Color getColor(std::string_view property) const;
    /// True when a float or colour property of that name is set.
    bool hasProperty(std::string_view property) const;
    /// Every float property by name, for the renderer to upload.
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    /// Every colour property by name, for the renderer to upload.
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }

    /// Draw order: lower first; blended surfaces are also sorted back to front within a queue.
    int renderQueue() const { return renderQueue_; }
    /// Sets the draw order.
    void setRenderQueue(int queue);
    /// Blended (drawn without depth writes, after opaque surfaces).
    bool transparent() const { return transparent_; }
    /// Sets blending on or off.
    void setTransparent(bool transparent);

    /// Counts changes, so the renderer uploads properties only when something changed.
    std::uint64_t version() const { return version_; }

private:
    std::string name_;
    std::string shader_ = "Lit";
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    int renderQueue_ = kGeometryQueue;
    bool transparent_ = false;
    std::uint64_t version_ = 0;
};

template <typename T> struct FieldCodec;
struct CustomCodec;
/// Scene files give a material as a resource path ("Materials/Wall"), an inline JSON object, or null.
template <> struct FieldCodec<std::shared_ptr<Material>> { static const CustomCodec& codec(); };

} // namespace orbit
