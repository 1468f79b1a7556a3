// The track's tile choice: score bands to draw ranges, and draws to tiles.

#include "run/TileChoice.h"

#include <gtest/gtest.h>

namespace orbit {
namespace {

// Pins both halves of the tile choice at their edges: TileDrawUppers turns a score into the upper
// limits for the draw, and TilesForDraw turns a drawn number into tiles. The upper limits change
// at scores 6, 10 and 15, and a score of -1 gives an empty list.
TEST(TileChoice, ScoreBandsPickTheDrawRange) {
    struct Case {
        float score;
        std::vector<int> uppers;
    };
    const Case cases[] = {
        {-1, {}},       {0, {29999}},   {5, {29999}},   {6, {100999}},  {9, {100999}},
        {10, {150000}}, {14, {150000}}, {15, {300000}}, {65, {300000}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TileDrawUppers(c.score), c.uppers) << "score " << c.score;
    }
}

// Neighbouring ranges overlap, so one draw can give two tiles, lower tile first: 15500 gives Tile1
// and Tile2. A draw of 0 gives none.
TEST(TileChoice, DrawsPlaceTilesIncludingTheOverlaps) {
    using K = TileKind;
    struct Case {
        float draw;
        std::vector<TileKind> tiles;
    };
    const Case cases[] = {
        {1, {K::Tile1}},
        {15000, {K::Tile1}},
        {15500, {K::Tile1, K::Tile2}},
        {16000, {K::Tile2}},
        {30500, {K::Tile2, K::Tile3}},
        {65500, {K::Tile3, K::Tile4}},
        {100999, {K::Tile4}},
        {101000, {K::Tile10}},
        {150000, {K::Tile10}},
        {150001, {K::Tile11}},
        {200001, {K::Tile5}},
        {250001, {K::Tile6}},
        {300000, {K::Tile6}},
        {0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TilesForDraw(c.draw), c.tiles) << "draw " << c.draw;
    }
}

TEST(TileChoice, TheFirstBandOnlyEverPlacesTheFirstTwoTiles) {
    int tile1 = 0;
    int tile2 = 0;
    int both = 0;
    // Goes through every whole draw of the first band: 1 to 15000 give Tile1 alone, 15001 to 15999
    // both, 16000 to 29999 Tile2 alone, and 15000 + 999 + 14000 = 29999.
    for (int draw = 1; draw <= 29999; ++draw) {
        const std::vector<TileKind> tiles = TilesForDraw(static_cast<float>(draw));
        ASSERT_FALSE(tiles.empty()) << draw;
        for (TileKind tile : tiles) {
            ASSERT_TRUE(tile == TileKind::Tile1 || tile == TileKind::Tile2) << draw;
        }
        both += tiles.size() == 2 ? 1 : 0;
        tile1 += tiles.size() == 1 && tiles[0] == TileKind::Tile1 ? 1 : 0;
        tile2 += tiles.size() == 1 && tiles[0] == TileKind::Tile2 ? 1 : 0;
    }
    EXPECT_EQ(tile1, 15000);
    EXPECT_EQ(both, 999);
    EXPECT_EQ(tile2, 14000);
}

} // namespace
} // namespace orbit
