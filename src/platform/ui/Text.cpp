/*
 * Lists the text element's public data members for reflection under their C++ names and registers
 * the component; drawing and layout happen elsewhere.
 */
#include "platform/ui/Text.h"

namespace orbit {

void Text::Describe(TypeBuilder<Text>& type) {
    type.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("lineSpacing", &Text::lineSpacing)
        .field("raycastTarget", &Text::raycastTarget)
        .field("ellipsis", &Text::ellipsis);
}

ORBIT_REGISTER_COMPONENT(Text);

} // namespace orbit
