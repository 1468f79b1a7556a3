#pragma once
/// The run's score, on the rocket: each coin entering its trigger adds a point;
/// a wall contact keeps the score as the highscore when it beats it.

#include "platform/audio/AudioSource.h"
#include "platform/scene/Reflection.h"

namespace orbit {

class PointTrigger : public Behaviour {
public:
    float PointScore = 0;       ///< the run's score, a whole number
    Ref<AudioSource> PlusPoint; ///< the coin sound

    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

    static void Describe(TypeBuilder<PointTrigger>& type);
};

} // namespace orbit
