#pragma once
/// What a quick-pick list's entry says about its rocket or planet, on the right of its name: "IN USE" for
/// the selected item, "GIFT" for an item the game gave the player that they have not seen in the shop
/// yet (see GiftBadge), "OWNED" for another owned one, and otherwise its price in crystals. The default
/// item of each shop is owned by everyone and in use when nothing else is selected.

#include "platform/scene/Reflection.h"
#include "platform/ui/Text.h"

#include <string>

namespace orbit {

class ItemStatus : public Behaviour {
public:
    std::string Item;       ///< the item's key name ("Stinger", "Moon")
    bool IsDefault = false; ///< the shop's default item ("Default", "DefaultMars")
    bool IsGift = false;    ///< every player owns it from the first start
    float Price = 0;        ///< crystals it costs
    Ref<Text> Label;        ///< where the status shows

    void Update() override;

    /// The status text of an item with these preference values.
    static std::string StatusText(float selected, float owned, bool isDefault, bool unseenGift, float price);

    static void Describe(TypeBuilder<ItemStatus>& type);
};

} // namespace orbit
