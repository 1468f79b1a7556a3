/*
 * Looks up its partners in the scene at start, then lets the score drive two things: speed steps
 * in Update, and the choice of new tiles when the player leaves the trigger. The drawn number is
 * kept in Randomizer, TilesForDraw turns it into tile kinds, and the spawner lays them in that
 * order.
 */
#include "run/GroundTile.h"

#include "platform/Random.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "run/GroundSpawner.h"
#include "run/Movement.h"
#include "run/PointTrigger.h"
#include "run/TileChoice.h"
#include "run/WallTouch.h"

#include <cstddef>
#include <vector>

namespace orbit {
namespace {

// Gives an empty reference when the scene has no such object, so callers test the reference before
// use.
template <typename T> Ref<T> findOne(Scene& scene) {
    T* found = scene.findObjectOfType<T>();
    return found != nullptr ? found->template ref<T>() : Ref<T>();
}

} // namespace

void GroundTile::Start() {
    groundSpawner = findOne<GroundSpawner>(scene());
    pointTrigger = findOne<PointTrigger>(scene());
    movement = findOne<Movement>(scene());
    walltouch = findOne<WallTouch>(scene());
}

void GroundTile::Update() {
    if (!pointTrigger || !movement || !walltouch) {
        return;
    }
    struct SpeedUp {
        float score;
        float speed;
    };
    // Pairs of score and speed, matched by equality: a score of 50 sets the speed to 19, while 51
    // matches no row and leaves the speed as it is. No step applies while shake is set.
    static constexpr SpeedUp kSpeedUps[] = {{35, 18}, {50, 19}, {65, 20}};
    for (const SpeedUp& step : kSpeedUps) {
        if (pointTrigger->PointScore == step.score && !walltouch->shake) {
            movement->speed = step.speed;
            movement->startRoutine(movement->DisplaySpeedText());
        }
    }
}

void GroundTile::OnTriggerExit(Collider& other) {
    if (!other.gameObject().compareTag("Player") || !pointTrigger) {
        return;
    }
    // Each pass overwrites Randomizer, so the last bound in the list decides the draw.
    for (const int upper : TileDrawUppers(pointTrigger->PointScore)) {
        Randomizer = static_cast<float>(random().Range(1, upper + 1));
    }
    GroundSpawner* spawner = groundSpawner.get();
    if (spawner == nullptr) {
        return;
    }
    const std::vector<TileKind> draw = TilesForDraw(Randomizer);
    // The first tile is laid whatever the length of the track, and it counts in the test for the
    // second. With two tiles ahead, the first makes three and the second is laid too; with three
    // ahead, the first makes four and the second is dropped.
    for (std::size_t i = 0; i < draw.size(); ++i) {
        // The second tile of an overlap lengthens the track ahead for good: after hours of play it would
        // hold thousands of objects. It is laid only while the track ahead is short.
        if (i > 0 && spawner->tilesAheadOf(gameObject()) >= GroundSpawner::kMostTilesAhead) {
            break;
        }
        switch (draw[i]) {
        case TileKind::Tile1:
            spawner->SpawnTile1();
            break;
        case TileKind::Tile2:
            spawner->SpawnTile2();
            break;
        case TileKind::Tile3:
            spawner->SpawnTile3();
            break;
        case TileKind::Tile4:
            spawner->SpawnTile4();
            break;
        case TileKind::Tile10:
            spawner->SpawnTile10();
            break;
        case TileKind::Tile11:
            spawner->SpawnTile11();
            break;
        case TileKind::Tile5:
            spawner->SpawnTile5();
            break;
        case TileKind::Tile6:
            spawner->SpawnTile6();
            break;
        }
    }
}

void GroundTile::Describe(TypeBuilder<GroundTile>& type) {
    type.field("Randomizer", &GroundTile::Randomizer);
}
ORBIT_REGISTER_COMPONENT(GroundTile);

} // namespace orbit
