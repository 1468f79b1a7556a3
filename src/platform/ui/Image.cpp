/*
 * Describes the image's fields for reflection and supplies the codecs for two of their types. The
 * fill method goes through the shared named-enum codec, while the unit interval has its own, made
 * of a JSON reader, a JSON writer and a copier.
 */
#include "platform/ui/Image.h"

#include "platform/scene/NamedEnumCodec.h"

#include <nlohmann/json.hpp>

namespace orbit {

const CustomCodec& FieldCodec<FillMethod>::codec() {
    return namedEnumCodec<FillMethod>();
}

const CustomCodec& FieldCodec<UnitInterval>::codec() {
    // Built once on first use and shared, so the returned reference stays valid.
    static const CustomCodec codec{
        "number from 0 to 1",
        [](void* field, const nlohmann::json& value, ReferenceResolver&) -> std::string {
            // Checked before the field is touched, so a wrong type leaves the old value in place.
            if (!value.is_number()) {
                return "must be a number (kept within 0..1)";
            }
            static_cast<UnitInterval*>(field)->set(value.get<float>());
            return {};
        },
        [](const void* field, nlohmann::json& out) { out = static_cast<const UnitInterval*>(field)->get(); },
        [](void* field, const void* source) {
            *static_cast<UnitInterval*>(field) = *static_cast<const UnitInterval*>(source);
        },
    };
    return codec;
}

void Image::Describe(TypeBuilder<Image>& type) {
    type.field("color", &Image::color)
        .field("sprite", &Image::sprite)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount_)
        .field("raycastTarget", &Image::raycastTarget);
}

ORBIT_REGISTER_COMPONENT(Image);

} // namespace orbit
