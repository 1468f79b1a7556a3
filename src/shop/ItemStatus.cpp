/*
 * Rewrites the label every frame from the stored selection, ownership and gift flags, so a
 * purchase or a newly chosen item shows without any notification.
 */
#include "shop/ItemStatus.h"

#include "platform/NumberText.h"
#include "platform/PreferenceStore.h"
#include "shop/GiftBadge.h"
#include "state/PrefKeys.h"

namespace orbit {

// The first matching test wins: selected 1, owned 2 and an unseen gift give "GIFT", not "OWNED",
// while selected 2 gives "IN USE" even for an unseen gift.
std::string ItemStatus::StatusText(float selected, float owned, bool isDefault, bool unseenGift,
                                   float price) {
    // A default item counts as selected until another selection writes 1 over its key.
    if (selected == 2 || (isDefault && selected == 0)) {
        return "IN USE";
    }
    if (unseenGift) {
        return "GIFT";
    }
    if (isDefault || owned == 2) {
        return "OWNED";
    }
    return NumberText(price);
}

void ItemStatus::Update() {
    Text* label = Label.get();
    if (label == nullptr || Item.empty()) {
        return;
    }
    // A default item has no ownership key to read, so it is passed as owned.
    const float owned = IsDefault ? 2.0f : prefs().getFloat(keys::BuyKey(Item));
    label->text = StatusText(prefs().getFloat(keys::SelectKey(Item)), owned, IsDefault,
                             IsGift && !GiftBadge::Seen(prefs(), Item), Price);
}

void ItemStatus::Describe(TypeBuilder<ItemStatus>& type) {
    type.field("Item", &ItemStatus::Item)
        .field("IsDefault", &ItemStatus::IsDefault)
        .field("IsGift", &ItemStatus::IsGift)
        .field("Price", &ItemStatus::Price)
        .field("Label", &ItemStatus::Label);
}
ORBIT_REGISTER_COMPONENT(ItemStatus);

} // namespace orbit
