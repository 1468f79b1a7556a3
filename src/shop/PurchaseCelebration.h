#pragma once
/// A short celebration when an item of the shop becomes the player's: a burst of sparks and a fanfare.
/// At Start it notes the ownership key of every buy button in the scene (shown or hidden) and whether
/// each is owned; from then on, a key that turns owned sets it off, whatever made it owned (a purchase,
/// or the Apollo rocket's advert).

#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Reflection.h"

#include <string>
#include <vector>

namespace orbit {

class PurchaseCelebration : public Behaviour {
public:
    Ref<ParticleSystem> Burst; ///< the sparks, at the spot where the shown item stands
    Ref<AudioSource> Fanfare;  ///< the purchase sound

    /// Notes the buy buttons' keys and which of them are owned already.
    void Start() override;
    /// Celebrates each key that has become owned since the last frame.
    void Update() override;

    /// How many celebrations this scene has had.
    int celebrations() const { return celebrations_; }

    static void Describe(TypeBuilder<PurchaseCelebration>& type);

private:
    struct Watched {
        std::string key;
        bool owned = false;
    };
    std::vector<Watched> watched_;
    int celebrations_ = 0;
};

} // namespace orbit
