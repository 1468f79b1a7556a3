#pragma once
/// Tells the player about the items the game gives every player from the first start: while the shop's
/// carousel shows one of `Gifts` (by its index in the carousel's order, `ItemNames` giving its key name)
/// that the player has not seen in the shop before, `Badge` ("A GIFT FOR YOU") shows beside it. Once the
/// carousel moves on from it, or the shop is left, that gift counts as seen ("<Item>GiftSeen" = 1) and
/// the badge never shows for it again.

#include "platform/scene/Reflection.h"

#include <string>
#include <vector>

namespace orbit {

class PreferenceStore;

class GiftBadge : public Behaviour {
public:
    Ref<GameObject> Badge;              ///< shown beside an unseen gift
    std::vector<std::string> ItemNames; ///< the key names of the carousel's items, in its order
    std::vector<float> Gifts;           ///< the carousel indexes of the gifts

    void Update() override;
    void OnDestroy() override;

    /// The gift `item` has been seen in a shop.
    static bool Seen(const PreferenceStore& prefs, const std::string& item);

    static void Describe(TypeBuilder<GiftBadge>& type);

private:
    /// The carousel's index on show, from the shop's RocketList or BiomeList; -1 with neither.
    float shownIndex();
    /// The key name of the gift at carousel index `index`; null when that index is no gift.
    const std::string* giftAt(float index) const;
    void markSeen(float index);

    float lastShown = -1; ///< the index on show in the latest frame
};

} // namespace orbit
