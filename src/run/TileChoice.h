#pragma once
/// The track's tile choice: which upper bound a score draws from, and which
/// tiles a draw places (one, or two where the ranges overlap).

#include <optional>
#include <vector>

namespace orbit {

enum class TileKind { Tile1, Tile2, Tile3, Tile4, Tile10, Tile11, Tile5, Tile6 };

/// The upper value of the draw for a score (the draw is 1..upper inclusive); none below score 0.
/// Later bands win where the tested ranges overlap, since each later draw overwrites the earlier one.
std::vector<int> TileDrawUppers(float score);

/// The tiles a draw places, in order.
std::vector<TileKind> TilesForDraw(float draw);

} // namespace orbit
