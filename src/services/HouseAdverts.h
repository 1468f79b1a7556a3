#pragma once
/// The game's own adverts: each shows one of our rockets or planets, turning, with a line about it. The
/// house advertising client shows them in turn.

#include "platform/Color.h"

#include <string>
#include <vector>

namespace orbit {

struct HouseAdvert {
    std::string title;   ///< the item's shown name, e.g. "APOLLO"
    std::string tagline; ///< one line under it
    std::string mesh;    ///< the item's mesh by its library name, e.g. "Rocket_Apollo", "Sphere"
    Color color;         ///< the item's main colour
    bool ringed = false; ///< a planet that wears a ring
};

/// Every house advert, in the order they are shown.
const std::vector<HouseAdvert>& houseAdverts();

} // namespace orbit
