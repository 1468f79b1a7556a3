#pragma once
/// On every tile: once a frame has passed with the death screen hidden, the
/// rocket leaving the tile's trigger removes the tile 5 seconds later.

#include "platform/scene/Reflection.h"

namespace orbit {

class WallTouch;

class GroundDelete : public Behaviour {
public:
    void Start() override;
    void Update() override;
    void OnTriggerExit(Collider& other) override;

    static void Describe(TypeBuilder<GroundDelete>& type);

private:
    Ref<WallTouch> wallTouch;
    bool RemoveTile = false;
};

} // namespace orbit
