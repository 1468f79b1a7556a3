#pragma once
/// A stand-alone star driver chosen by StarID: 2 starts a new growing routine on StartStar every frame,
/// 3 a new shrinking one; the routines run side by side, each writing StartStar's scale once a frame.
/// The growing routine then waits TimeBetween seconds twice, flagging Moving and Running as it goes.

#include "platform/render/Material.h"
#include "platform/scene/Reflection.h"

#include <memory>

namespace orbit {

class StarScale : public Behaviour {
public:
    Ref<GameObject> StartStar;      ///< the object whose scale the routines change
    Ref<GameObject> EndStar;        ///< set in the scene; nothing depends on it
    float XStartscale = 0;          ///< set in the scene; nothing depends on it
    float YStartscale = 0;          ///< set in the scene; nothing depends on it
    float ZStartscale = 0;          ///< set in the scene; nothing depends on it
    float Xscale = 0;               ///< set in the scene; nothing depends on it
    float Yscale = 0;               ///< set in the scene; nothing depends on it
    float Zscale = 0;               ///< set in the scene; nothing depends on it
    Ref<Transform> OriginalPOS;     ///< set in the scene; nothing depends on it
    Ref<Transform> MoveTowardsPOS;  ///< set in the scene; nothing depends on it
    float MoveSpeed = 0;            ///< set in the scene; nothing depends on it
    float TimeBetween = 0;          ///< seconds of each of the two waits after a grow
    std::shared_ptr<Material> test; ///< set in the scene; nothing depends on it
    float StarID = 0;               ///< 2: grow, 3: shrink, anything else: nothing

    void Update() override;

    static void Describe(TypeBuilder<StarScale>& type);

private:
    Routine StarScaler(float time);
    Routine StarShrinker(float time);

    bool Running = false; ///< from the start of a growing routine to its end
    bool Moving = false;  ///< from the start of a growing routine to the end of its first wait
};

} // namespace orbit
