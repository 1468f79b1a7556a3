#pragma once
/// On every tile: when the rocket leaves the tile's trigger, one or two new
/// tiles chosen at random by score band are appended to the track (the second
/// only while fewer than GroundSpawner::kMostTilesAhead tiles lie beyond this
/// one, so the track ahead stays short however long a run lasts); while the
/// score sits at 35, 50 or 65 the rocket's speed is raised.

#include "platform/scene/Reflection.h"

namespace orbit {

class GroundSpawner;
class Movement;
class PointTrigger;
class WallTouch;

class GroundTile : public Behaviour {
public:
    void Start() override;
    void Update() override;
    void OnTriggerExit(Collider& other) override;

    static void Describe(TypeBuilder<GroundTile>& type);

private:
    Ref<GroundSpawner> groundSpawner;
    float Randomizer = 0;
    Ref<PointTrigger> pointTrigger;
    Ref<Movement> movement;
    Ref<WallTouch> walltouch;
};

} // namespace orbit
