/*
 * Extends a chain of tiles from one shared point, nextSpawnPoint, which moves on to the exit
 * marker of each new copy. The public spawn methods all end in spawn, which also records the
 * copies in laid_. Their order there is the order of the track, and tilesAheadOf depends on it.
 */
#include "run/GroundSpawner.h"

#include "platform/Log.h"
#include "platform/scene/Scene.h"

namespace orbit {

// The first copy goes to the starting value of nextSpawnPoint, the second to the exit of the
// first.
void GroundSpawner::Start() {
    SpawnBaseTile();
    SpawnBaseTile();
}

void GroundSpawner::spawn(const Ref<GameObject>& tile) {
    const GameObject* original = tile.get();
    if (original == nullptr) {
        log().error("GroundSpawner: a tile template is missing");
        return;
    }
    // Must run before the size check: otherwise removed tiles would still count, and a track that
    // was once full would stay full.
    std::erase_if(laid_, [](const Ref<GameObject>& laid) { return !laid; });
    if (laid_.size() >= kMostTilesLaid) {
        if (!reportedFull_) {
            reportedFull_ = true;
            log().warning("GroundSpawner: " + std::to_string(kMostTilesLaid) +
                          " tiles lie ahead already; more are laid once the rocket has left some behind");
        }
        return;
    }
    // The copy's Euler angles are the spawner rotation's raw quaternion components, as the track always did:
    // no turn for an unrotated spawner, at most a degree per axis otherwise.
    const Quaternion own = transform().rotation();
    GameObject& copy = scene().instantiate(*original, nextSpawnPoint, Quaternion::Euler(own.x, own.y, own.z));
    // Recorded before the marker check, so a copy without an exit marker counts towards the limit
    // too.
    laid_.push_back(copy.ref());
    if (copy.transform().childCount() < 2) {
        log().error("GroundSpawner: tile '" + copy.name() + "' has no exit marker (second child)");
        return;
    }
    // Read from the placed copy and not from the template, so the position already includes where
    // this tile was put.
    nextSpawnPoint = copy.transform().child(1).position();
}

// Walks back from the newest tile until it meets the given one. With A, B, C and D laid, asking
// for B counts D and C and returns 2. References to removed tiles add nothing.
std::size_t GroundSpawner::tilesAheadOf(const GameObject& tile) const {
    std::size_t ahead = 0;
    for (auto laid = laid_.rbegin(); laid != laid_.rend() && laid->get() != &tile; ++laid) {
        ahead += *laid ? 1 : 0;
    }
    return ahead;
}

void GroundSpawner::Describe(TypeBuilder<GroundSpawner>& type) {
    type.field("BaseTile", &GroundSpawner::BaseTile)
        .field("Tile1", &GroundSpawner::Tile1)
        .field("Tile2", &GroundSpawner::Tile2)
        .field("Tile3", &GroundSpawner::Tile3)
        .field("Tile4", &GroundSpawner::Tile4)
        .field("Tile5", &GroundSpawner::Tile5)
        .field("Tile6", &GroundSpawner::Tile6)
        .field("Tile10", &GroundSpawner::Tile10)
        .field("Tile11", &GroundSpawner::Tile11)
        .field("nextSpawnPoint", &GroundSpawner::nextSpawnPoint)
        .method("SpawnBaseTile", &GroundSpawner::SpawnBaseTile)
        .method("SpawnTile1", &GroundSpawner::SpawnTile1)
        .method("SpawnTile2", &GroundSpawner::SpawnTile2)
        .method("SpawnTile3", &GroundSpawner::SpawnTile3)
        .method("SpawnTile4", &GroundSpawner::SpawnTile4)
        .method("SpawnTile5", &GroundSpawner::SpawnTile5)
        .method("SpawnTile6", &GroundSpawner::SpawnTile6)
        .method("SpawnTile10", &GroundSpawner::SpawnTile10)
        .method("SpawnTile11", &GroundSpawner::SpawnTile11);
}
ORBIT_REGISTER_COMPONENT(GroundSpawner);

} // namespace orbit
