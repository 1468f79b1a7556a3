/*
 * Describes the light's fields for reflection and registers the component; the light type goes
 * through the codec built on its NamedEnum names.
 */
#include "platform/render/Light.h"

#include "platform/scene/NamedEnumCodec.h"

namespace orbit {

const CustomCodec& FieldCodec<LightType>::codec() {
    return namedEnumCodec<LightType>();
}

void Light::Describe(TypeBuilder<Light>& builder) {
    builder.field("lightType", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range);
}

ORBIT_REGISTER_COMPONENT(Light);

} // namespace orbit
