#pragma once
/// Lays the track: copies tile templates end to end. Each tile's second child
/// marks its exit, where the next tile begins. Two base tiles are laid when
/// the spawner starts. Some draws lay two tiles for one tile left behind, so
/// over hours of play the track ahead would grow without end: such a second
/// tile waits for a short track ahead (see GroundTile), and once kMostTilesLaid
/// of its tiles still exist, it lays no more until some are gone.

#include "platform/scene/Reflection.h"

#include <cstddef>
#include <vector>

namespace orbit {

class GroundSpawner : public Behaviour {
public:
    Ref<GameObject> BaseTile;                                                 ///< the starting tile
    Ref<GameObject> Tile1, Tile2, Tile3, Tile4, Tile5, Tile6, Tile10, Tile11; ///< the tile kinds of the chain

    void Start() override;

    void SpawnBaseTile() { spawn(BaseTile); }
    void SpawnTile1() { spawn(Tile1); }
    void SpawnTile2() { spawn(Tile2); }
    void SpawnTile3() { spawn(Tile3); }
    void SpawnTile4() { spawn(Tile4); }
    void SpawnTile5() { spawn(Tile5); }
    void SpawnTile6() { spawn(Tile6); }
    void SpawnTile10() { spawn(Tile10); }
    void SpawnTile11() { spawn(Tile11); }

    /// Where the next tile will be placed (world position).
    Vector3 NextSpawnPoint() const { return nextSpawnPoint; }

    static void Describe(TypeBuilder<GroundSpawner>& type);

    /// How many of the tiles laid lie beyond `tile` in the chain; all of them when `tile` is none of them.
    std::size_t tilesAheadOf(const GameObject& tile) const;

    /// The most tiles of this spawner that exist at once; far more than a rocket can see ahead.
    static constexpr std::size_t kMostTilesLaid = 100;
    /// Beyond the tile the rocket has left, a draw's second tile is laid only while fewer tiles than this
    /// lie ahead; a draw of one tile keeps two there.
    static constexpr std::size_t kMostTilesAhead = 4;

private:
    void spawn(const Ref<GameObject>& tile);

    Vector3 nextSpawnPoint;
    std::vector<Ref<GameObject>> laid_; ///< the tiles laid so far; removed ones are pruned
    bool reportedFull_ = false;         ///< the log says once that the track is full
};

} // namespace orbit
