/*
 * Keeps enabled texts in the text list of their engine's registry, and binds the names of the
 * text's fields to its members.
 */
#include "platform/render/TextMesh.h"

#include "platform/render/RenderRegistry.h"

namespace orbit {

void TextMesh::OnEnable() {
    if (RenderRegistry* registry = RenderRegistry::find(engine())) {
        registry->texts().add(*this);
    }
}

void TextMesh::OnDisable() {
    // The registry is looked up afresh, not remembered from OnEnable, so leaving is skipped if
    // there is none now.
    if (RenderRegistry* registry = RenderRegistry::find(engine())) {
        registry->texts().remove(*this);
    }
}

void TextMesh::Describe(TypeBuilder<TextMesh>& type) {
    type.field("text", &TextMesh::text)
        .field("characterSize", &TextMesh::characterSize)
        .field("fontSize", &TextMesh::fontSize)
        .field("color", &TextMesh::color)
        .field("anchor", &TextMesh::anchor);
}
ORBIT_REGISTER_COMPONENT(TextMesh);

} // namespace orbit
