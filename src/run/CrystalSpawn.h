#pragma once
/// A crystal slot: shows its crystal or not, chosen once at start with even odds.

#include "platform/scene/Reflection.h"

namespace orbit {

class CrystalSpawn : public Behaviour {
public:
    Ref<GameObject> CrystalObj; ///< this slot's crystal

    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<CrystalSpawn>& type);

private:
    float Randomizer = 0;
};

} // namespace orbit
