#include "shop/ItemKeys.h"

#include "state/PrefKeys.h"

#include <algorithm>
#include <span>

namespace orbit {
namespace {

bool anyItemKey(std::span<const std::string_view> items, std::string_view key, bool ownership) {
    // The default items are always owned, so only the others have an ownership key.
    const std::span<const std::string_view> candidates = ownership ? items.subspan(1) : items;
    return std::any_of(candidates.begin(), candidates.end(), [&](std::string_view item) {
        return (ownership ? keys::BuyKey(item) : keys::SelectKey(item)) == key;
    });
}

} // namespace

bool IsOwnershipKey(std::string_view key) {
    return anyItemKey(keys::kRocketNames, key, true) || anyItemKey(keys::kPlanetNames, key, true);
}

bool IsSelectionKey(std::string_view key) {
    return anyItemKey(keys::kRocketNames, key, false) || anyItemKey(keys::kPlanetNames, key, false);
}

} // namespace orbit
