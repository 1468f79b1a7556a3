#include "shop/GiftBadge.h"

#include "platform/PreferenceStore.h"
#include "platform/scene/Scene.h"
#include "shop/BiomeList.h"
#include "shop/RocketList.h"

#include <algorithm>

namespace orbit {
namespace {

std::string seenKey(const std::string& item) {
    return item + "GiftSeen";
}

} // namespace

bool GiftBadge::Seen(const PreferenceStore& prefs, const std::string& item) {
    return prefs.getFloat(seenKey(item)) == 1;
}

float GiftBadge::shownIndex() {
    if (const RocketList* rockets = scene().findObjectOfType<RocketList>()) {
        return rockets->PlusNummer;
    }
    if (const BiomeList* planets = scene().findObjectOfType<BiomeList>()) {
        return planets->PlusNummerB;
    }
    return -1;
}

void GiftBadge::markSeen(float index) {
    const bool gift = std::find(Gifts.begin(), Gifts.end(), index) != Gifts.end();
    const auto at = static_cast<std::size_t>(index);
    if (gift && index >= 0 && at < ItemNames.size()) {
        prefs().setFloat(seenKey(ItemNames[at]), 1);
    }
}

void GiftBadge::Update() {
    const float shown = shownIndex();
    if (shown != lastShown) {
        markSeen(lastShown);
        lastShown = shown;
    }
    const auto at = static_cast<std::size_t>(shown);
    const bool unseen = shown >= 0 && at < ItemNames.size() &&
                        std::find(Gifts.begin(), Gifts.end(), shown) != Gifts.end() &&
                        !Seen(prefs(), ItemNames[at]);
    if (GameObject* badge = Badge.get()) {
        badge->setActive(unseen);
    }
}

void GiftBadge::OnDestroy() {
    markSeen(lastShown);
}

void GiftBadge::Describe(TypeBuilder<GiftBadge>& type) {
    type.field("Badge", &GiftBadge::Badge)
        .field("ItemNames", &GiftBadge::ItemNames)
        .field("Gifts", &GiftBadge::Gifts)
        .field("lastShown", &GiftBadge::lastShown);
}
ORBIT_REGISTER_COMPONENT(GiftBadge);

} // namespace orbit
