/*
 * Each frame compares the carousel's current index with the one remembered from the frame before,
 * and records a gift as seen only once the index has moved off it. The badge is then switched from
 * the stored flag, so it stays up for the whole first viewing.
 */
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
    // With both lists in the scene, the rocket list decides.
    if (const RocketList* rockets = scene().findObjectOfType<RocketList>()) {
        return rockets->PlusNummer;
    }
    if (const BiomeList* planets = scene().findObjectOfType<BiomeList>()) {
        return planets->PlusNummerB;
    }
    return -1;
}

const std::string* GiftBadge::giftAt(float index) const {
    // Checked as a float before the cast: -1 (nothing on show), NaN or a huge index has no item.
    if (!(index >= 0 && index < static_cast<float>(ItemNames.size())) ||
        std::find(Gifts.begin(), Gifts.end(), index) == Gifts.end()) {
        return nullptr;
    }
    return &ItemNames[static_cast<std::size_t>(index)];
}

void GiftBadge::markSeen(float index) {
    if (const std::string* item = giftAt(index)) {
        prefs().setFloat(seenKey(*item), 1);
    }
}

void GiftBadge::Update() {
    const float shown = shownIndex();
    // With Gifts {2}, going from 2 to 3 stores the flag for item 2. The initial -1 matches no
    // item, so the first frame stores nothing.
    if (shown != lastShown) {
        markSeen(lastShown);
        lastShown = shown;
    }
    const std::string* item = giftAt(shown);
    const bool unseen = item != nullptr && !Seen(prefs(), *item);
    if (GameObject* badge = Badge.get()) {
        badge->setActive(unseen);
    }
}

// Covers the gift still on show at the end, whose index no later Update would see change.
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
