#pragma once
/// Keeps an object of the rocket shop on screen only while the carousel shows one rocket: the Apollo
/// rocket's advert button stands next to the Apollo rocket and nowhere else. Every frame it shows
/// `Target` when the scene's RocketList has `RocketIndex` on show, and hides it otherwise. With
/// `HideWhenOwned` set it also hides it once that rocket is owned: a free rocket is no offer then.

#include "platform/scene/Reflection.h"

namespace orbit {

class RocketList;

class ShownWithRocket : public Behaviour {
public:
    Ref<GameObject> Target;     ///< the object to show beside the rocket
    float RocketIndex = 0;      ///< the rocket, in the carousel's index order
    bool HideWhenOwned = false; ///< hidden too once the rocket is owned

    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<ShownWithRocket>& type);

private:
    Ref<RocketList> rocketList;
};

} // namespace orbit
