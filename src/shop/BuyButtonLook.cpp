/*
 * Reads the stored crystal balance anew each frame, compares it with the price on the neighbouring
 * BuyBtn, and drives both faces and the caption colour from that single result.
 */
#include "shop/BuyButtonLook.h"

#include "platform/PreferenceStore.h"
#include "platform/scene/GameObject.h"
#include "shop/BuyBtn.h"
#include "state/PrefKeys.h"

namespace orbit {
namespace {

// Acts only when the state differs, so the call made every frame leaves an unchanged face alone.
void show(GameObject* object, bool shown) {
    if (object != nullptr && object->activeSelf() != shown) {
        object->setActive(shown);
    }
}

} // namespace

void BuyButtonLook::Update() {
    const BuyBtn* button = gameObject().getComponent<BuyBtn>();
    if (button == nullptr) {
        return;
    }
    // A balance equal to the price is enough: 50 crystals against a cost of 50 shows Face and
    // hides DimFace, 49 does the reverse.
    affordable_ = prefs().getFloat(keys::kCrystal) >= button->CrystalCost;
    show(Face.get(), affordable_);
    show(DimFace.get(), !affordable_);
    if (TextMesh* caption = Caption.get()) {
        caption->color = affordable_ ? captionColor : dimCaptionColor;
    }
}

void BuyButtonLook::Describe(TypeBuilder<BuyButtonLook>& type) {
    type.field("Face", &BuyButtonLook::Face)
        .field("DimFace", &BuyButtonLook::DimFace)
        .field("Caption", &BuyButtonLook::Caption)
        .field("captionColor", &BuyButtonLook::captionColor)
        .field("dimCaptionColor", &BuyButtonLook::dimCaptionColor);
}
ORBIT_REGISTER_COMPONENT(BuyButtonLook);

} // namespace orbit
