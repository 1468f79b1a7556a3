/*
 * Builds preference keys from an item's index: the index is checked against the name table, then
 * the name found there gets its suffix, so rocket 1 gives "StingerBuy". Ownership builders start
 * their range at 1 and selection builders at 0, so a single bounds check serves both.
 */
#include "state/PrefKeys.h"

#include <stdexcept>

namespace orbit::keys {
namespace {

template <std::size_t N>
std::string_view itemAt(const std::array<std::string_view, N>& names, int index, int first,
                        const char* what) {
    // This must precede the cast below, where a negative index would wrap to a huge subscript.
    if (index < first || index >= static_cast<int>(N)) {
        throw std::out_of_range(std::string(what) + " index " + std::to_string(index) + " is outside " +
                                std::to_string(first) + ".." + std::to_string(N - 1));
    }
    return names[static_cast<std::size_t>(index)];
}

} // namespace

std::string BuyKey(std::string_view item) {
    return std::string(item) + "Buy";
}

std::string SelectKey(std::string_view item) {
    return std::string(item) + "Select";
}

// Index 0 is always owned, so it has no ownership key to hand out.
std::string RocketBuyKey(int index) {
    return BuyKey(itemAt(kRocketNames, index, 1, "Rocket ownership"));
}

std::string RocketSelectKey(int index) {
    return SelectKey(itemAt(kRocketNames, index, 0, "Rocket"));
}

std::string PlanetBuyKey(int index) {
    return BuyKey(itemAt(kPlanetNames, index, 1, "Planet ownership"));
}

std::string PlanetSelectKey(int index) {
    return SelectKey(itemAt(kPlanetNames, index, 0, "Planet"));
}

} // namespace orbit::keys
