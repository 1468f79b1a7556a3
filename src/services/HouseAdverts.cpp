/*
 * Supplies the fixed table of adverts that the house advertising client steps through.
 */
#include "services/HouseAdverts.h"

namespace orbit {

const std::vector<HouseAdvert>& houseAdverts() {
    // Built on the first call and then shared by reference. It must not be empty, because the
    // client takes a remainder by its size.
    static const std::vector<HouseAdvert> adverts{
        {"APOLLO", "SWING ROUND THE MOON IN STYLE", "Rocket_Apollo", Color(0.92f, 0.93f, 0.96f, 1), false},
        {"SATURN", "RACE THROUGH THE RINGS", "Sphere", Color(0.86f, 0.74f, 0.5f, 1), true},
        {"STINGER", "FAST, RED AND HUNGRY", "Rocket_Stinger", Color(0.85f, 0.2f, 0.2f, 1), false},
        {"NEPTUNE", "THE DEEP BLUE END OF THE TRACK", "Sphere", Color(0.25f, 0.45f, 0.95f, 1), false},
    };
    return adverts;
}

} // namespace orbit
