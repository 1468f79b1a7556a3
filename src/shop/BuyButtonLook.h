#pragma once
/// How a buy button in the 3D view shows whether the player can afford its item: its bright face and dark
/// caption while the crystal balance covers the price (the rule BuyBtn buys by), a dim face and a greyed
/// caption otherwise. It reads the price from the BuyBtn on its own object.

#include "platform/Color.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Reflection.h"

namespace orbit {

class BuyButtonLook : public Behaviour {
public:
    Ref<GameObject> Face;    ///< shown while the item is affordable
    Ref<GameObject> DimFace; ///< shown while it is not
    Ref<TextMesh> Caption;   ///< the price line
    Color captionColor;      ///< the caption while affordable
    Color dimCaptionColor;   ///< the caption while not

    /// Shows the look that fits the balance.
    void Update() override;

    /// Whether the balance covered the price at the last update.
    bool affordable() const { return affordable_; }

    static void Describe(TypeBuilder<BuyButtonLook>& type);

private:
    bool affordable_ = false;
};

} // namespace orbit
