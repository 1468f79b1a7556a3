/*
 * Both functions test a value against bands with exclusive bounds and collect every match in
 * order, so a result may hold none, one or two entries.
 */
#include "run/TileChoice.h"

namespace orbit {

// A whole score from 0 up matches exactly one band: 5 gives 29999 and 6 gives 100999. A fraction
// such as 5.5 would match both.
std::vector<int> TileDrawUppers(float s) {
    std::vector<int> uppers;
    if (-1 < s && s < 6) {
        uppers.push_back(29999);
    }
    if (5 < s && s < 10) {
        uppers.push_back(100999);
    }
    if (9 < s && s < 15) {
        uppers.push_back(150000);
    }
    if (s > 14) {
        uppers.push_back(300000);
    }
    return uppers;
}

std::vector<TileKind> TilesForDraw(float r) {
    struct Band {
        float above;
        float below;
        TileKind tile;
    };
    // The first four bands overlap by just under 1000, so a draw of 15500 gives Tile1 and Tile2.
    // From Tile10 on they meet without overlap for whole draws: 150000 gives Tile10 and 150001
    // gives Tile11.
    static constexpr Band kBands[] = {
        {0, 16000, TileKind::Tile1},        {15000, 31000, TileKind::Tile2},
        {30000, 66000, TileKind::Tile3},    {65000, 101000, TileKind::Tile4},
        {100999, 150001, TileKind::Tile10}, {150000, 200001, TileKind::Tile11},
        {200000, 250001, TileKind::Tile5},  {250000, 300001, TileKind::Tile6},
    };
    std::vector<TileKind> tiles;
    for (const Band& band : kBands) {
        if (band.above < r && r < band.below) {
            tiles.push_back(band.tile);
        }
    }
    return tiles;
}

} // namespace orbit
