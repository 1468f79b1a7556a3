#pragma once
/// A light for the renderer. A directional light shines along its object's forward axis (+Z) from
/// infinitely far away; a point light shines from its object's position in all directions and fades to
/// nothing at `range`. Scene files set the type as "lightType": "Directional" or "Point" (the key "type"
/// already names the component's own type there).

#include "platform/scene/NamedEnum.h"
#include "platform/scene/Reflection.h"

namespace orbit {

enum class LightType { Directional, Point };

template <> struct NamedEnum<LightType> {
    static constexpr std::string_view typeName = "light type";
    static constexpr std::array<std::pair<LightType, std::string_view>, 2> names{{
        {LightType::Directional, "Directional"},
        {LightType::Point, "Point"},
    }};
};
template <> struct FieldCodec<LightType> { static const CustomCodec& codec(); };

class Light : public Behaviour {
public:
    LightType type = LightType::Directional; ///< how the light spreads
    Color color = Color::White();            ///< colour of the light
    float intensity = 1.0f;                  ///< brightness factor applied to the colour
    float range = 10.0f;                     ///< point lights: reach in metres

    static void Describe(TypeBuilder<Light>& builder);
};

} // namespace orbit
